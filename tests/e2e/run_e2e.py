#!/usr/bin/python3
"""Runs the built tarnwick executable in a private Xvfb server and uses it as a person would.

Usage: /usr/bin/python3 tests/e2e/run_e2e.py <path-to-tarnwick>

The job: a copy of the executable in a fresh folder with its own velmo.ini (Auto Execute on),
so start-up copies the source into the target folder; a click on "Auto Name" must store the
option at once; a window-manager close must save the source and target; a second start must
make a date-and-time named copy beside the first; and SIGTERM to a third start's window must
save the source and target before the program ends.

Standard library plus python3-xlib, and the commands Xvfb, xdpyinfo, xdotool and import.
Exit code 0 when every check passed.
"""

import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

TITLE = "Hollenby Tarnwick"
# Without a window manager the window lands exactly where the program puts it.
EXPECTED_WINDOW_POS = (278, 106)
# Client-area rectangle (x, y, w, h) of the Auto Name toggle (Button6).
BUTTON_AUTO_NAME = (92, 57, 81, 20)

SOURCE_NAME = "quarterly report.txt"
# Every byte value, CR/LF pairs and a stretch long enough to need more than one block.
SOURCE_BYTES = bytes(range(256)) + b"line one\r\nline two\n\x00\xff" + os.urandom(300_000)

WINDOW_TIMEOUT_S = 15.0
EXIT_TIMEOUT_S = 10.0
SETTING_TIMEOUT_S = 5.0


class Abort(Exception):
    """A failure after which the remaining checks have nothing to look at."""


class Report:
    def __init__(self):
        self.failures = 0

    def check(self, name, ok, why=""):
        if ok:
            print(f"PASS  {name}", flush=True)
        else:
            self.failures += 1
            print(f"FAIL  {name}: {why}", flush=True)
        return ok

    def info(self, text):
        print(f"      {text}", flush=True)


def die_with_parent():
    # Xvfb and the program must not outlive us if we are killed outright (a CTest timeout).
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_PDEATHSIG = 1
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def stop_process(proc, grace_s=3.0):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=grace_s)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


# ---------------------------------------------------------------------------------------------
# X server


def start_xvfb(log_dir, first=97, last=140, screen="1280x800x24"):
    """Starts Xvfb on the first free display from `first` up, with one screen of the size and
    depth `screen`; returns (process, number).

    Each window test has its own range, so that tests run side by side do not race for one."""
    for number in range(first, last):
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        log = open(os.path.join(log_dir, f"xvfb-{number}.log"), "wb")
        # -noreset: by default the server resets when its last client leaves (our xdpyinfo
        # probe, or the first start of the program), and a program connecting during that
        # reset is refused.
        proc = subprocess.Popen(
            ["Xvfb", f":{number}", "-screen", "0", screen, "-nolisten", "tcp",
             "-noreset"],
            stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
            preexec_fn=die_with_parent)
        log.close()
        deadline = time.monotonic() + 10.0
        while time.monotonic() < deadline:
            if proc.poll() is not None:
                break  # lost a race for this display number; try the next one
            answered = subprocess.run(["xdpyinfo", "-display", f":{number}"],
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if answered.returncode == 0:
                return proc, number
            time.sleep(0.1)
        stop_process(proc)
    raise Abort(f"no display from :{first} up could be started with Xvfb")


def xdotool(env, *args, check=False):
    result = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                            timeout=15)
    if check and result.returncode != 0:
        raise Abort(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
    return result


def visible_window_names(env):
    ids = xdotool(env, "search", "--onlyvisible", "--name", ".").stdout.split()
    names = []
    for wid in ids:
        names.append(xdotool(env, "getwindowname", wid).stdout.strip())
    return names


def wait_for_main_window(env, proc, timeout_s=WINDOW_TIMEOUT_S):
    """Polls for the main window; returns its id, or raises Abort with what is on screen."""
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        ids = xdotool(env, "search", "--onlyvisible", "--name", f"^{TITLE}$").stdout.split()
        if ids:
            return int(ids[0])
        if proc.poll() is not None:
            raise Abort(f"the program exited with code {proc.returncode} before its window "
                        f"showed")
        time.sleep(0.1)
    raise Abort(f"no visible window titled '{TITLE}' within {timeout_s:.0f} s; visible "
                f"windows: {visible_window_names(env)!r}")


def window_geometry(env, wid):
    out = xdotool(env, "getwindowgeometry", "--shell", str(wid), check=True).stdout
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def click_centre(env, wid, rect):
    x, y, w, h = rect
    xdotool(env, "mousemove", "--window", str(wid), str(x + w // 2), str(y + h // 2),
            "click", "1", check=True)


def send_wm_delete(display_name, wid):
    """Asks the window to close the way a window manager does."""
    d = display.Display(display_name)
    try:
        win = d.create_resource_object("window", wid)
        wm_protocols = d.intern_atom("WM_PROTOCOLS")
        wm_delete = d.intern_atom("WM_DELETE_WINDOW")
        ev = protocol.event.ClientMessage(window=win, client_type=wm_protocols,
                                          data=(32, [wm_delete, X.CurrentTime, 0, 0, 0]))
        win.send_event(ev, event_mask=X.NoEventMask)
        d.sync()  # flush() alone sometimes loses the message
    finally:
        d.close()


def screenshot(env, path, geometry=None):
    args = ["import", "-window", "root"]
    if geometry:
        x, y, w, h = geometry
        args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
    subprocess.run([*args, path], env=env, capture_output=True, timeout=20)
    return os.path.exists(path)


# ---------------------------------------------------------------------------------------------
# Settings file, read the way the program reads it: names without letter case, blanks trimmed,
# the first section and first key of a name win.


def read_profile(path):
    sections = {}
    current = None
    try:
        with open(path, "rb") as f:
            raw = f.read()
    except OSError:
        return {}
    # Windows' own profile calls write UTF-16 to a file that starts with its byte order mark.
    text = raw.decode("utf-16") if raw.startswith(b"\xff\xfe") else raw.decode("utf-8", "replace")
    for line in text.replace("\r\n", "\n").replace("\r", "\n").split("\n"):
        line = line.strip(" \t")
        if line.startswith("[") and "]" in line:
            name = line[1:line.index("]")].strip(" \t").lower()
            # A repeated section is never searched.
            current = None if name in sections else sections.setdefault(name, {})
        elif current is not None and "=" in line:
            key, value = line.split("=", 1)
            current.setdefault(key.strip(" \t").lower(), value.strip(" \t"))
    return sections


def profile_value(path, section, key):
    return read_profile(path).get(section.lower(), {}).get(key.lower())


def wait_for_value(path, section, key, wanted, timeout_s=SETTING_TIMEOUT_S):
    deadline = time.monotonic() + timeout_s
    value = None
    while time.monotonic() < deadline:
        value = profile_value(path, section, key)
        if value == wanted:
            return value
        time.sleep(0.05)
    return value


def file_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


# ---------------------------------------------------------------------------------------------
# The run


class Session:
    """One start of the program: its process and its window."""

    def __init__(self, exe, env, log_path):
        self.log_path = log_path
        self.log = open(log_path, "ab")
        self.proc = subprocess.Popen([exe], cwd=os.path.dirname(exe), env=env,
                                     stdout=self.log, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
        self.wid = None

    def close_and_wait(self, display_name, timeout_s=EXIT_TIMEOUT_S):
        """Sends WM_DELETE_WINDOW; returns the exit code, or None after a forced kill."""
        send_wm_delete(display_name, self.wid)
        try:
            return self.proc.wait(timeout=timeout_s)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            return None

    def stop(self):
        stop_process(self.proc)
        self.log.close()

    def log_tail(self, lines=20):
        if not self.log.closed:
            self.log.flush()
        try:
            with open(self.log_path, "rb") as f:
                text = f.read().decode("utf-8", errors="replace")
        except OSError:
            return ""
        return "\n".join(text.splitlines()[-lines:]) or "(no output)"


def run(exe_given, report, keep):
    if not os.path.isfile(exe_given) or not os.access(exe_given, os.X_OK):
        raise Abort(f"no executable at {exe_given}")

    work = keep["work"] = tempfile.mkdtemp(prefix="tarnwick-e2e-")
    job = os.path.join(work, "job")  # the executable's own folder
    logs = os.path.join(work, "logs")
    runtime = os.path.join(work, "xdg-runtime")
    target = os.path.join(job, "target folder")
    for folder in (job, logs, target):
        os.makedirs(folder)
    os.mkdir(runtime, 0o700)

    exe = os.path.join(job, "tarnwick")
    shutil.copy2(exe_given, exe)
    source = os.path.join(job, SOURCE_NAME)
    with open(source, "wb") as f:
        f.write(SOURCE_BYTES)
    ini = os.path.join(job, "velmo.ini")
    with open(ini, "w") as f:
        f.write("[Execution]\nImmediate=1\n[Delete]\nAuto=0\n[Name]\nAuto=0\n"
                f"[Files]\nSource={source}\nTarget={target}\n")
    job_entries = sorted(os.listdir(job))

    xvfb, number = start_xvfb(logs)
    keep["xvfb"] = xvfb
    display_name = f":{number}"
    report.info(f"Xvfb on {display_name} (pid {xvfb.pid}); work folder {work}")

    env = {k: v for k, v in os.environ.items()
           if k not in ("LANG", "LANGUAGE", "LC_ALL", "LC_TIME", "LC_MESSAGES", "WAYLAND_DISPLAY",
                        "QT_QPA_PLATFORM", "XAUTHORITY")}
    env.update(DISPLAY=display_name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)

    # --- First start: the unattended copy, the Auto Name toggle, a window-manager close.
    first = keep["session"] = Session(exe, env, os.path.join(logs, "first-start.log"))
    first.wid = wait_for_main_window(env, first.proc)
    # The copy runs before the window shows, so it must be complete by now.
    copied = os.path.join(target, SOURCE_NAME)
    report.check("start-up copy: target folder holds the source's bytes under its name",
                 file_bytes(copied) == SOURCE_BYTES,
                 f"target folder holds {sorted(os.listdir(target))!r}" if not
                 os.path.exists(copied) else "the copy's bytes differ from the source's")
    report.check("start-up copy: nothing else left in the target folder",
                 sorted(os.listdir(target)) == [SOURCE_NAME],
                 f"target folder holds {sorted(os.listdir(target))!r}")
    report.check("start-up copy: source kept (Auto Delete off)",
                 file_bytes(source) == SOURCE_BYTES, "the source is gone or changed")

    geometry = window_geometry(env, first.wid)
    report.check(f"window placed at {EXPECTED_WINDOW_POS}", geometry[:2] == EXPECTED_WINDOW_POS,
                 f"window at {geometry[:2]}, size {geometry[2:]}")

    # Let the window finish its first paint before clicking into it.
    time.sleep(0.3)
    click_centre(env, first.wid, BUTTON_AUTO_NAME)
    value = wait_for_value(ini, "Name", "Auto", "1")
    shot = os.path.join(logs, "after-auto-name-click.png")
    if screenshot(env, shot, geometry):
        keep["shots"].append(shot)
    report.check("Auto Name click stores [Name] Auto=1 at once", value == "1",
                 f"[Name] Auto is {value!r} {SETTING_TIMEOUT_S:.0f} s after the click")

    code = first.close_and_wait(display_name)
    report.check("WM_DELETE_WINDOW closes the program with exit code 0", code == 0,
                 "still running after the close request; killed" if code is None else
                 f"exit code {code}; output:\n{first.log_tail()}")
    first.stop()

    expect = {
        ("Files", "Source"): source,
        ("Files", "Target"): target + "/",
        ("Name", "Auto"): "1",
        ("Execution", "Immediate"): "1",
        ("Delete", "Auto"): "0",
    }
    for (section, key), wanted in expect.items():
        got = profile_value(ini, section, key)
        report.check(f"after close: [{section}] {key}={wanted}", got == wanted,
                     f"velmo.ini holds {got!r}")
    report.check("after close: no stray files beside the executable",
                 sorted(os.listdir(job)) == job_entries,
                 f"folder holds {sorted(os.listdir(job))!r}, expected {job_entries!r}")

    # --- Second start: Auto Name now on, so the unattended copy gets a date-and-time name.
    second = keep["session"] = Session(exe, env, os.path.join(logs, "second-start.log"))
    second.wid = wait_for_main_window(env, second.proc)
    others = sorted(set(os.listdir(target)) - {SOURCE_NAME})
    ext = os.path.splitext(SOURCE_NAME)[1]
    report.check("second start: one new copy beside the first", len(others) == 1,
                 f"target folder holds {sorted(os.listdir(target))!r}")
    if len(others) == 1:
        named = others[0]
        report.info(f"date-and-time name: {named!r}")
        report.check(f"second start: new copy's name ends with '{ext}'",
                     named.endswith(ext) and len(named) > len(ext),
                     f"name is {named!r}")
        report.check("second start: new copy holds the source's bytes",
                     file_bytes(os.path.join(target, named)) == SOURCE_BYTES,
                     "bytes differ from the source's")
    report.check("second start: first copy untouched",
                 file_bytes(copied) == SOURCE_BYTES, "the first copy is gone or changed")
    report.check("second start: source kept", file_bytes(source) == SOURCE_BYTES,
                 "the source is gone or changed")

    code = second.close_and_wait(display_name)
    report.check("second close: exit code 0", code == 0,
                 "still running after the close request; killed" if code is None else
                 f"exit code {code}; output:\n{second.log_tail()}")
    second.stop()

    # --- Third start, then a stop request (SIGTERM) while the window waits for input: the
    # source and target are saved as a close saves them, and the program ends as the signal
    # ends it.
    with open(ini, "w") as f:
        f.write(f"[Files]\nTarget={target}\n")
    third = keep["session"] = Session(exe, env, os.path.join(logs, "third-start.log"))
    third.wid = wait_for_main_window(env, third.proc)
    time.sleep(0.3)
    third.proc.send_signal(signal.SIGTERM)
    try:
        code = third.proc.wait(timeout=EXIT_TIMEOUT_S)
    except subprocess.TimeoutExpired:
        code = None
    report.check("SIGTERM ends the waiting window as the signal ends it",
                 code == -signal.SIGTERM, "still running; killed" if code is None else
                 f"exit code {code}; output:\n{third.log_tail()}")
    report.check("SIGTERM saved the source and target first",
                 profile_value(ini, "Files", "Source") == "c:\\some\\file" and
                 profile_value(ini, "Files", "Target") == target,
                 f"velmo.ini holds {file_bytes(ini)!r}")
    third.stop()


def run_checks(title, run, keep, stop):
    """Runs `run(report)`; then `stop(report)` ends what it started, the work folder in
    keep["work"] goes unless a check failed, and the outcome is printed. Returns the exit status.
    A CTest timeout or ^C still runs the clean-up."""
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda s, _f: sys.exit(128 + s))
    report = Report()
    started = time.monotonic()
    try:
        run(report)
    except Abort as e:
        report.check("run could continue", False, str(e))
    except Exception as e:  # a fault in the harness itself still gets reported as a failure
        report.check("harness ran without error", False, f"{type(e).__name__}: {e}")
    finally:
        stop(report)
        if keep["work"]:
            if report.failures:
                report.info(f"kept for inspection: {keep['work']}")
                for shot in keep.get("shots", []):
                    report.info(f"screenshot: {shot}")
            else:
                shutil.rmtree(keep["work"], ignore_errors=True)

    elapsed = time.monotonic() - started
    if report.failures:
        print(f"{title}: {report.failures} check(s) failed ({elapsed:.1f} s)")
        return 1
    print(f"{title}: all checks passed ({elapsed:.1f} s)")
    return 0


def main_of_window_checks(title, run):
    """The main() of a script that runs `run(exe, report, keep)` on the program's window under a
    private Xvfb: the program's output is shown when a check failed, and the session and the
    server are stopped whatever happened."""
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} <path-to-tarnwick>", file=sys.stderr)
        return 2
    keep = {"work": None, "xvfb": None, "session": None, "shots": []}

    def stop(report):
        session = keep["session"]
        if session is not None:
            session.stop()
            if report.failures:
                report.info(f"program output ({session.log_path}):\n{session.log_tail()}")
        stop_process(keep["xvfb"])

    return run_checks(title, lambda report: run(os.path.abspath(sys.argv[1]), report, keep),
                      keep, stop)


def main():
    return main_of_window_checks("end-to-end", run)


if __name__ == "__main__":
    sys.exit(main())
