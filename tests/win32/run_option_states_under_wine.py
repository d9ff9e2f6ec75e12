#!/usr/bin/python3
"""The option buttons as a screen reader on Windows finds them: check buttons named after their
options, checked while the option is on, whatever the face shows, and a state change announced
when a click switches one.

Usage: run_option_states_under_wine.py TARNWICK_EXE WINDOW_PROBE_EXE OPTION_STATE_PROBE_EXE PREFIX

The real tarnwick.exe runs under Wine in a private Xvfb server, with Auto Execute and Auto Name
on: the start-up copy leaves "DONE" on the Auto Execute button. option_state_probe.exe reads each
button's accessible object (AccessibleObjectFromWindow: get_accName, get_accRole, get_accState)
from another process, as a screen reader does, and watches for the state-change events while
the buttons are clicked where a person clicks. Standard library plus python3-xlib, and the
commands Xvfb, xdpyinfo, xdotool, wine and wineserver.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_e2e import send_wm_delete, start_xvfb, wait_for_value  # noqa: E402
from run_window_under_wine import (TITLE, Wine, click_centre, load_table,  # noqa: E402
                                   run_under_wine, wait_exit, wait_for_window, windows_path)

ROLE_SYSTEM_CHECKBUTTON = 44
# The options' buttons, their keys in velmo.ini, and whether each is on at the start.
OPTIONS = {
    "Button4": (("Execution", "Immediate"), True),  # Auto Execute
    "Button5": (("Delete", "Auto"), False),  # Auto Delete
    "Button6": (("Name", "Auto"), True),  # Auto Name
}
WATCH_MS = 60000


def states(wine, probe_exe):
    """The option buttons as the probe reads them, by their names."""
    result = subprocess.run(["wine", probe_exe, "states"], env=wine.env, capture_output=True,
                            timeout=30)
    lines = [json.loads(line) for line in result.stdout.decode("utf-8", "replace").splitlines()
             if line.startswith("{")]
    return {line["control_name"]: line for line in lines}


def wait_for_state(wine, probe_exe, name, checked, timeout_s=8.0):
    deadline = time.monotonic() + timeout_s
    button = None
    while time.monotonic() < deadline:
        button = states(wine, probe_exe).get(name)
        if button is not None and button.get("checked") == checked:
            break
        time.sleep(0.1)
    return button


def run(exe_given, window_probe_exe, probe_exe, prefix, report, keep):
    work = keep["work"] = tempfile.mkdtemp(prefix="tarnwick-option-states-")
    job = os.path.join(work, "job")
    logs = os.path.join(work, "logs")
    target = os.path.join(job, "target folder")
    for folder in (job, logs, target):
        os.makedirs(folder)
    exe = os.path.join(job, "tarnwick.exe")
    shutil.copy2(exe_given, exe)
    source = os.path.join(job, "report.txt")
    with open(source, "wb") as f:
        f.write(b"report\r\n")
    ini = os.path.join(job, "velmo.ini")
    with open(ini, "wb") as f:
        f.write(("[Execution]\r\nImmediate=1\r\n[Delete]\r\nAuto=0\r\n[Name]\r\nAuto=1\r\n"
                 f"[Files]\r\nSource={windows_path(source)}\r\n"
                 f"Target={windows_path(target)}\r\n").encode())

    xvfb, number = start_xvfb(logs, first=300, last=340)
    keep["xvfb"] = xvfb
    wine = keep["wine"] = Wine(prefix, work, f":{number}", logs)
    proc = keep["proc"] = wine.start([exe], "options", cwd=job)
    wid = wait_for_window(wine.env, TITLE, proc)
    table = load_table(wine, window_probe_exe)

    # After the start-up copy: Auto Execute's face says "DONE", its switch is on.
    found = states(wine, probe_exe)
    for name, (_, on) in OPTIONS.items():
        button = found.get(name, {})
        option = table.rows[name]["accessible_name"]
        report.check(f"{name} is a check button named {option!r}, "
                     f"{'checked' if on else 'not checked'}",
                     button.get("role") == ROLE_SYSTEM_CHECKBUTTON and
                     button.get("name") == option and button.get("checked") is on, f"{button!r}")
    report.check("Auto Execute shows DONE and is still heard as on",
                 found.get("Button4", {}).get("text") == "DONE", f"{found.get('Button4')!r}")

    # Clicks where a person clicks; a watcher in another process, as a screen reader listens.
    watch_log = os.path.join(logs, "watch.log")
    with open(watch_log, "wb") as out:
        watcher = subprocess.Popen(
            ["wine", probe_exe, "watch", "3", str(WATCH_MS)], env=wine.env, stdout=out,
            stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    deadline = time.monotonic() + 15
    while b"watching" not in open(watch_log, "rb").read() and time.monotonic() < deadline:
        time.sleep(0.1)
    time.sleep(0.3)  # the first paint
    clicks = [("Button5", True), ("Button4", False), ("Button5", False)]  # three: as watched
    for name, on in clicks:
        (section, key), _ = OPTIONS[name]
        click_centre(wine.env, wid, table.in_window(name))
        stored = wait_for_value(ini, section, key, "1" if on else "0", timeout_s=8.0)
        button = wait_for_state(wine, probe_exe, name, on)
        report.check(f"a click on {name} stores [{section}] {key}={'1' if on else '0'} and its "
                     f"state follows: {'checked' if on else 'not checked'}",
                     stored == ("1" if on else "0") and button is not None and
                     button.get("checked") is on and
                     button.get("role") == ROLE_SYSTEM_CHECKBUTTON,
                     f"stored {stored!r}; {button!r}")
    report.check("Auto Execute's face gives way to its state; its name stays the option's",
                 states(wine, probe_exe).get("Button4", {}).get("text") == "Auto Execute: Off" and
                 states(wine, probe_exe).get("Button4", {}).get("name") ==
                 table.rows["Button4"]["accessible_name"],
                 f"{states(wine, probe_exe).get('Button4')!r}")
    others = [n for n in OPTIONS if n not in ("Button4", "Button5")]
    report.check("the button not clicked keeps its state",
                 all(states(wine, probe_exe).get(n, {}).get("checked") for n in others),
                 f"{[states(wine, probe_exe).get(n) for n in others]!r}")

    # What the watcher was told, in order: each click's button, with its new state.
    watcher.wait(timeout=WATCH_MS / 1000 + 30)
    with open(watch_log, "rb") as f:
        lines = [json.loads(line) for line in f.read().decode("utf-8", "replace").splitlines()
                 if line.startswith("{")]
    told = [(line["control_name"], line.get("checked")) for line in lines
            if "checked" in line]
    report.check("each click tells a listening screen reader of the new state, once",
                 told == clicks, f"told {told!r}")

    send_wm_delete(wine.env["DISPLAY"], wid)
    code = wait_exit(proc)
    report.check("the window closes", code == 0,
                 "still running; killed" if code is None else f"exit status {code}")


def main():
    return run_under_wine("option states under Wine",
                          "TARNWICK_EXE WINDOW_PROBE_EXE OPTION_STATE_PROBE_EXE PREFIX", run)


if __name__ == "__main__":
    sys.exit(main())
