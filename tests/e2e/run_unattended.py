#!/usr/bin/python3
"""Scheduled starts of the built tarnwick executable: with no display, with a display that does
not answer (a cron job after logout), with one that takes the connection and never answers (a
stopped or hung X server), and with one, each with Auto Execute on and off and the source
present and missing. Checks the exit status, what went to standard error, the time taken, and
the files afterwards.

Usage: /usr/bin/python3 tests/e2e/run_unattended.py <path-to-tarnwick>
"""

import os
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_e2e as e2e  # noqa: E402  (the X server and window helpers)

SOURCE = b"nightly figures\r\n" * 100


# The program gives a display 5 seconds to answer; a run against a hung one must end well
# within this.
HUNG_DISPLAY_RUN_S = 20


def free_display_number(start=150):
    for number in range(start, 250):
        if not os.path.exists(f"/tmp/.X{number}-lock") and \
                not os.path.exists(f"/tmp/.X11-unix/X{number}"):
            return number
    raise e2e.Abort("no unused display number")


class HungXServer:
    """Listens where the X server of display `number` would, takes every connection and never
    says a word, as a stopped server's socket does."""

    def __init__(self, number):
        os.makedirs("/tmp/.X11-unix", exist_ok=True)
        self.path = f"/tmp/.X11-unix/X{number}"
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(8)
        self.held = []
        threading.Thread(target=self._take, daemon=True).start()

    def _take(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            self.held.append(connection)

    def stop(self):
        self.listener.close()
        for connection in self.held:
            connection.close()
        os.unlink(self.path)


def make_job(work, name, auto_execute, source_present, exe_given):
    job = os.path.join(work, name)
    target = os.path.join(job, "target")
    os.makedirs(target)
    exe = os.path.join(job, "tarnwick")
    shutil.copy2(exe_given, exe)
    source = os.path.join(job, "figures.txt")
    if source_present:
        with open(source, "wb") as f:
            f.write(SOURCE)
    ini = os.path.join(job, "velmo.ini")
    with open(ini, "w") as f:
        f.write(f"[Execution]\nImmediate={1 if auto_execute else 0}\n"
                f"[Files]\nSource={source}\nTarget={target}/\n")
    return exe, ini, source, target


def dismiss_box(env, title, proc, timeout_s=e2e.WINDOW_TIMEOUT_S):
    """Presses Enter in the message box titled `title`; True when there was one."""
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline and proc.poll() is None:
        ids = e2e.xdotool(env, "search", "--onlyvisible", "--name", f"^{title}$").stdout.split()
        if ids:
            e2e.xdotool(env, "key", "--window", ids[0], "Return")
            return True
        time.sleep(0.1)
    return False


def run(exe_given, report, keep):
    work = keep["work"] = tempfile.mkdtemp(prefix="tarnwick-unattended-")
    runtime = os.path.join(work, "xdg-runtime")
    os.mkdir(runtime, 0o700)
    base = {k: v for k, v in os.environ.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "LANG",
                         "LC_ALL", "LC_TIME", "LC_MESSAGES")}
    base["XDG_RUNTIME_DIR"] = runtime
    xvfb, number = e2e.start_xvfb(work)
    keep["xvfb"] = xvfb
    stale = free_display_number()
    hung_number = free_display_number(stale + 1)
    keep["hung"] = HungXServer(hung_number)
    displays = {
        "none": dict(base),
        "stale": dict(base, DISPLAY=f":{stale}"),
        "hung": dict(base, DISPLAY=f":{hung_number}"),
        "present": dict(base, DISPLAY=f":{number}", QT_QPA_PLATFORM="xcb"),
    }

    for display_kind, env in displays.items():
        for auto_execute in (True, False):
            for source_present in (True, False):
                if display_kind == "hung" and not source_present:
                    continue  # each of these waits out the time limit

                name = (f"{display_kind}-{'on' if auto_execute else 'off'}-"
                        f"{'source' if source_present else 'nosource'}")
                exe, ini, source, target = make_job(work, name, auto_execute, source_present,
                                                    exe_given)
                with open(ini, "rb") as f:
                    ini_before = f.read()
                copy_due = auto_execute and source_present
                started = time.monotonic()
                proc = subprocess.Popen([exe], cwd=work, env=env, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                        preexec_fn=e2e.die_with_parent)
                keep["proc"] = proc
                if display_kind == "present":
                    if auto_execute and not source_present:
                        report.check(f"{name}: the missing source is told in a box first",
                                     dismiss_box(env, "Information", proc), "no box showed")
                    wid = e2e.wait_for_main_window(env, proc)
                    e2e.send_wm_delete(env["DISPLAY"], wid)
                try:
                    out, err = proc.communicate(timeout=e2e.EXIT_TIMEOUT_S)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    out, err = proc.communicate()
                    report.check(f"{name}: finishes by itself", False, "killed after a timeout")
                    continue
                err = err.decode("utf-8", errors="replace")
                lines = err.splitlines()
                if display_kind == "hung":
                    took = time.monotonic() - started
                    report.check(f"{name}: gives up on the display in time",
                                 took < HUNG_DISPLAY_RUN_S, f"took {took:.1f} s")

                if display_kind == "present":
                    wanted = 1 if auto_execute and not source_present else 0
                elif auto_execute:
                    wanted = 0 if source_present else 1
                else:
                    wanted = 2
                report.check(f"{name}: exit status {wanted}", proc.returncode == wanted,
                             f"exit status {proc.returncode}; stderr: {err!r}")

                if display_kind != "present":
                    if wanted == 0:
                        report.check(f"{name}: nothing on standard error", err == "", repr(err))
                    else:
                        report.check(f"{name}: one line on standard error naming the job",
                                     len(lines) == 1 and lines[0].startswith("tarnwick: ")
                                     and ini in lines[0], repr(err))
                    if wanted == 1:
                        report.check(f"{name}: the line names the missing source",
                                     lines and "File to copy not found" in lines[0]
                                     and lines[0].endswith(source), repr(err))
                    if wanted == 2:
                        report.check(f"{name}: the line names both ways out",
                                     lines and "desktop" in lines[0]
                                     and "Auto Execute" in lines[0], repr(err))
                    with open(ini, "rb") as f:
                        report.check(f"{name}: velmo.ini untouched", f.read() == ini_before,
                                     "velmo.ini changed")

                copied = os.path.join(target, "figures.txt")
                report.check(f"{name}: {'copied' if copy_due else 'no copy'}",
                             (e2e.file_bytes(copied) == SOURCE) if copy_due
                             else os.listdir(target) == [],
                             f"target holds {os.listdir(target)!r}")
                if source_present:
                    report.check(f"{name}: source kept", e2e.file_bytes(source) == SOURCE,
                                 "source gone or changed")


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} <path-to-tarnwick>", file=sys.stderr)
        return 2
    keep = {"work": None, "xvfb": None, "proc": None, "hung": None}

    def stop(_report):
        e2e.stop_process(keep["proc"])
        e2e.stop_process(keep["xvfb"])
        if keep["hung"] is not None:
            keep["hung"].stop()

    return e2e.run_checks("unattended runs",
                          lambda report: run(os.path.abspath(sys.argv[1]), report, keep), keep,
                          stop)


if __name__ == "__main__":
    sys.exit(main())
