#!/usr/bin/python3
"""A drive that has stopped answering must not freeze the window.

Usage: /usr/bin/python3 tests/e2e/run_stopped_drive.py <path-to-tarnwick>

The job's target folder is on a FUSE view of a folder (bindfs). Once the window shows, the
view's server is stopped (SIGSTOP): from then on every question to that drive waits for ever.
"To" must still expand and paint the window within a second; a double-click on a folder of that
drive asks it to answer, and a close request meanwhile must still end the program and save the
job. A second start waits past the time limit: the folder that does not answer is reported in
an error box, and the window goes on answering.

Everything runs in a mount namespace of its own (unshare -m), so that nothing else on the
machine can trip over the stopped drive; the server is let go on and ended, and its view
unmounted, whatever happens. Needs root, /dev/fuse, bindfs and unshare; skips (77) without.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from run_e2e import (Abort, Session, die_with_parent, profile_value, run_checks, screenshot,
                     start_xvfb, stop_process, wait_for_main_window, window_geometry, xdotool)

SKIP = 77
PRIVATE_MOUNTS = "TARNWICK_PRIVATE_MOUNTS"

# Client-area rectangle of "To" (Button3), and the client heights collapsed and expanded.
BUTTON_TO = (1, 32, 28, 25)
COLLAPSED_CLIENT, EXPANDED_CLIENT = 77, 273
# The folder list's rows in the window's client area: Dir at 1,24 in Panel1 at 1,80, inside a
# frame of 1 or 2 pixels, 16 pixels a row. The job's folder is /tmp/<work>/view/backups: its
# chain is five rows, and its subfolder "sub" the sixth.
LIST_ROW_0 = (2 + 40, 80 + 24 + 2 + 8)
SUB_ROW = 5
# Empty rows at the foot of the folder list (Dir at 1,24 in Panel1 at 1,80; 133 by 153), below
# the few folders the job's folder chain holds.
LIST_FOOT = (10, 80 + 24 + 130, 100, 16)
TITLE = "Hollenby Tarnwick"

EXPAND_LIMIT_S = 1.0
CLOSE_LIMIT_S = 5.0
# The program's time limit for a drive's answer, and some room for a loaded machine.
ANSWER_LIMIT_S = 5.0
BOX_LIMIT_S = ANSWER_LIMIT_S + 5.0


def missing_prerequisite():
    if os.geteuid() != 0:
        return "not root: no FUSE mount in a namespace of our own"
    if not os.path.exists("/dev/fuse"):
        return "no /dev/fuse"
    for tool in ("bindfs", "unshare", "umount"):
        if shutil.which(tool) is None:
            return f"no {tool}"
    return None


class StoppedView:
    """A bindfs view of `real` at `view`, whose server can be stopped and is always let go."""

    def __init__(self, real, view, log_path):
        self.view = view
        self.log = open(log_path, "ab")
        # In the foreground, so that its pid is the server's; it dies with us.
        self.proc = subprocess.Popen(["bindfs", "-f", real, view], stdout=self.log,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                     preexec_fn=die_with_parent)
        deadline = time.monotonic() + 10.0
        while not os.path.ismount(view):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise Abort("bindfs did not mount its view")
            time.sleep(0.05)

    def stop_answering(self):
        os.kill(self.proc.pid, signal.SIGSTOP)

    def end(self):
        if self.proc.poll() is None:
            os.kill(self.proc.pid, signal.SIGCONT)
            stop_process(self.proc)
        # The server gone, the view answers "not connected"; unmounting it ends that too.
        subprocess.run(["umount", "-l", self.view], capture_output=True, timeout=30)
        self.log.close()


def client_height(env, wid):
    return window_geometry(env, wid)[3]


def painted_white(env, wid, place):
    """True when the window has painted `place` (x, y, w, h of its client area) white, as the
    folder list's empty rows are: a window that does not answer leaves what was there before."""
    x, y, _, _ = window_geometry(env, wid)
    left, top, width, height = place
    shot = subprocess.run(["import", "-window", "root", "-crop",
                           f"{width}x{height}+{x + left}+{y + top}", "txt:-"], env=env,
                          capture_output=True, text=True, timeout=20).stdout
    colours = re.findall(r"#([0-9A-Fa-f]{6})", shot)
    return len(colours) == width * height and all(c.upper() == "FFFFFF" for c in colours)


def wait_until(predicate, timeout_s, step_s=0.02):
    deadline = time.monotonic() + timeout_s
    while True:
        if predicate():
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(step_s)


def windows_titled(env, title):
    return xdotool(env, "search", "--onlyvisible", "--name", f"^{title}$").stdout.split()


def start_job(exe, env, logs, ini, target, name, keep):
    with open(ini, "w") as f:
        f.write(f"[Execution]\nImmediate=0\n[Files]\nTarget={target}\n")
    session = keep["session"] = Session(exe, env, os.path.join(logs, f"{name}.log"))
    session.wid = wait_for_main_window(env, session.proc)
    time.sleep(0.3)  # the first paint
    return session


def press_to(env, wid):
    x, y, w, h = BUTTON_TO
    xdotool(env, "mousemove", "--window", str(wid), str(x + w // 2), str(y + h // 2), "click",
            "1", check=True)


def double_click_sub(env, wid):
    x, y = LIST_ROW_0
    xdotool(env, "mousemove", "--window", str(wid), str(x), str(y + 16 * SUB_ROW), check=True)
    xdotool(env, "click", "--repeat", "2", "--delay", "80", "1", check=True)


def run(exe_given, report, keep):
    work = keep["work"] = tempfile.mkdtemp(prefix="tarnwick-stopped-")
    job = os.path.join(work, "job")
    logs = os.path.join(work, "logs")
    real = os.path.join(work, "real")
    view = os.path.join(work, "view")
    runtime = os.path.join(work, "xdg-runtime")
    for folder in (job, logs, os.path.join(real, "backups", "sub"), view):
        os.makedirs(folder)
    os.mkdir(runtime, 0o700)
    exe = os.path.join(job, "tarnwick")
    shutil.copy2(exe_given, exe)
    ini = os.path.join(job, "velmo.ini")
    target = os.path.join(view, "backups")

    xvfb, number = start_xvfb(logs, first=220, last=260)
    keep["xvfb"] = xvfb
    display_name = f":{number}"
    env = {k: v for k, v in os.environ.items()
           if k not in ("LANG", "LANGUAGE", "LC_ALL", "LC_TIME", "LC_MESSAGES", "WAYLAND_DISPLAY",
                        "QT_QPA_PLATFORM", "XAUTHORITY", PRIVATE_MOUNTS)}
    env.update(DISPLAY=display_name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)

    # --- "To" and a close while the drive does not answer.
    drive = keep["drive"] = StoppedView(real, view, os.path.join(logs, "bindfs.log"))
    session = start_job(exe, env, logs, ini, target, "first-start", keep)
    report.check("the window opens collapsed on the job's folder on the view",
                 client_height(env, session.wid) == COLLAPSED_CLIENT,
                 f"client height {client_height(env, session.wid)}")
    drive.stop_answering()
    pressed = time.monotonic()
    press_to(env, session.wid)
    expanded = wait_until(lambda: client_height(env, session.wid) == EXPANDED_CLIENT and
                          painted_white(env, session.wid, LIST_FOOT), EXPAND_LIMIT_S)
    report.check(f"'To' expands and paints the window within {EXPAND_LIMIT_S:.0f} s though the "
                 "drive does not answer", expanded,
                 f"client height {client_height(env, session.wid)}; the folder list "
                 f"{'is' if painted_white(env, session.wid, LIST_FOOT) else 'is not'} painted "
                 f"{time.monotonic() - pressed:.1f} s after the press")
    shot = os.path.join(logs, "expanded-on-a-stopped-drive.png")
    if screenshot(env, shot, window_geometry(env, session.wid)):
        keep["shots"].append(shot)
    double_click_sub(env, session.wid)  # the drive is asked, and does not answer
    time.sleep(0.5)
    asked = time.monotonic()
    code = session.close_and_wait(display_name, timeout_s=CLOSE_LIMIT_S)
    report.check(f"a close request ends the program within {CLOSE_LIMIT_S:.0f} s", code == 0,
                 "still running; killed" if code is None else
                 f"exit status {code}; output:\n{session.log_tail()}")
    report.info(f"closed {time.monotonic() - asked:.1f} s after the request")
    report.check("the close saved the job's source and target",
                 profile_value(ini, "Files", "Source") == "c:\\some\\file" and
                 profile_value(ini, "Files", "Target") == target,
                 f"velmo.ini holds {open(ini).read()!r}")
    session.stop()
    drive.end()

    # --- Past the time limit: the folder that does not answer is reported, the window answers.
    drive = keep["drive"] = StoppedView(real, view, os.path.join(logs, "bindfs-2.log"))
    session = start_job(exe, env, logs, ini, target, "second-start", keep)
    drive.stop_answering()
    press_to(env, session.wid)
    wait_until(lambda: painted_white(env, session.wid, LIST_FOOT), 5.0, step_s=0.1)
    double_click_sub(env, session.wid)
    box = wait_until(lambda: len(windows_titled(env, TITLE)) >= 2, BOX_LIMIT_S, step_s=0.1)
    report.check("the folder that does not answer in time is reported in an error box", box,
                 f"windows titled {TITLE!r}: {windows_titled(env, TITLE)!r}")
    shot = os.path.join(logs, "not-answering-box.png")
    if screenshot(env, shot):
        keep["shots"].append(shot)
    if box:
        xdotool(env, "key", "Return")
        report.check("the box closes", wait_until(
            lambda: len(windows_titled(env, TITLE)) == 1, 5.0, step_s=0.1), "it stayed")
    code = session.close_and_wait(display_name, timeout_s=CLOSE_LIMIT_S)
    report.check("after the box, a close request still ends the program", code == 0,
                 "still running; killed" if code is None else f"exit status {code}")
    session.stop()
    drive.end()


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} <path-to-tarnwick>", file=sys.stderr)
        return 2
    if os.environ.get(PRIVATE_MOUNTS) != "1":
        why = missing_prerequisite()
        if why is not None:
            print(f"skipped: {why}")
            return SKIP
        # Again, in a mount namespace of our own: the stopped drive exists only in there.
        os.environ[PRIVATE_MOUNTS] = "1"
        os.execvp("unshare", ["unshare", "--mount", "--propagation", "private", "--",
                              sys.executable, os.path.abspath(__file__), *sys.argv[1:]])

    keep = {"work": None, "xvfb": None, "session": None, "drive": None, "shots": []}

    def stop(report):
        if keep["session"] is not None:
            keep["session"].stop()
            if report.failures:
                report.info(f"program output:\n{keep['session'].log_tail()}")
        if keep["drive"] is not None:
            keep["drive"].end()
        stop_process(keep["xvfb"])

    return run_checks("stopped drive",
                      lambda report: run(os.path.abspath(sys.argv[1]), report, keep), keep, stop)


if __name__ == "__main__":
    sys.exit(main())
