#!/usr/bin/python3
"""The Windows window on a small screen at 200 %: the place 278,106 and the size are scaled with
the display, which puts the window's right edge past an 800 x 600 screen's and, once "To" has
grown it, its lower edge too. The whole window must stay in the monitor's work area, moved left
and up only as far as that needs.

Usage: run_small_screen_under_wine.py TARNWICK_EXE WINDOW_PROBE_EXE PREFIX

The real tarnwick.exe under Wine in a private Xvfb server of 800 x 600, with the display set to
192 dots per inch in the prefix (LogPixels). window_probe.exe reads the window's outer rectangle
from inside the Wine session; without a window manager Wine covers no more of the screen than
that. Standard library plus python3-xlib, and the commands Xvfb, xdpyinfo, xdotool, wine,
wineserver and import.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_e2e import screenshot, send_wm_delete, start_xvfb  # noqa: E402
from run_e2e import window_geometry as x_geometry  # noqa: E402
from run_window_under_wine import (TITLE, Wine, click_centre, client_area,  # noqa: E402
                                   load_table, run_under_wine, wait_exit, wait_for_window,
                                   windows_path)

SCREEN = (800, 600)
DPI = 192
SCALE = DPI // 96
PLACE = (278 * SCALE, 106 * SCALE)
CLIENT_WIDTH, COLLAPSED_CLIENT, EXPANDED_CLIENT = 267, 77, 273
TIMEOUT_S = 10.0


def on_screen(outer):
    left, top, width, height = outer
    return left >= 0 and top >= 0 and left + width <= SCREEN[0] and top + height <= SCREEN[1]


def run(exe_given, probe_exe, prefix, report, keep):
    work = keep["work"] = tempfile.mkdtemp(prefix="tarnwick-small-screen-wine-")
    job = os.path.join(work, "job")
    logs = os.path.join(work, "logs")
    target = os.path.join(job, "target folder")
    for folder in (job, logs, target):
        os.makedirs(folder)
    exe = os.path.join(job, "tarnwick.exe")
    shutil.copy2(exe_given, exe)
    with open(os.path.join(job, "velmo.ini"), "wb") as f:
        f.write(f"[Files]\r\nTarget={windows_path(target)}\r\n".encode())

    xvfb, number = start_xvfb(logs, first=340, last=380, screen=f"{SCREEN[0]}x{SCREEN[1]}x24")
    keep["xvfb"] = xvfb
    wine = keep["wine"] = Wine(prefix, work, f":{number}", logs)
    table = load_table(wine, probe_exe)
    # For the programs started from now on.
    subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                    "REG_DWORD", "/d", str(DPI), "/f"], env=wine.env, check=True,
                   capture_output=True, timeout=30)

    proc = keep["proc"] = wine.start([exe], "small-screen", cwd=job)
    wid = wait_for_window(wine.env, TITLE, proc)
    time.sleep(0.3)  # the first paint
    outer, client = client_area(wine, probe_exe)
    report.info(f"collapsed: outer {outer}, client area {client}")
    report.check(f"the display is at {DPI} dots per inch: the client area is twice as large",
                 client == (CLIENT_WIDTH * SCALE, COLLAPSED_CLIENT * SCALE),
                 f"client area {client}")
    report.check(f"collapsed: the whole window lies on the {SCREEN[0]} x {SCREEN[1]} screen, "
                 f"moved left only as far as needed, at the height {PLACE[1]} it was given",
                 outer is not None and on_screen(outer) and
                 outer[0] + outer[2] == SCREEN[0] and outer[1] == PLACE[1], f"outer {outer}")

    click_centre(wine.env, wid, tuple(value * SCALE for value in table.in_window("Button3")))
    deadline = time.monotonic() + TIMEOUT_S
    expanded, client = client_area(wine, probe_exe)
    while client != (CLIENT_WIDTH * SCALE, EXPANDED_CLIENT * SCALE) and \
            time.monotonic() < deadline:
        time.sleep(0.1)
        expanded, client = client_area(wine, probe_exe)
    report.info(f"expanded: outer {expanded}, client area {client}")
    report.check("expanded by 'To': the client area is twice the expanded one",
                 client == (CLIENT_WIDTH * SCALE, EXPANDED_CLIENT * SCALE),
                 f"client area {client}")
    # Its lower edge on the screen's; a window taller than the screen keeps its caption on it.
    report.check("expanded: the whole window lies on the screen, moved up only as far as "
                 "needed, as far left as before",
                 expanded is not None and outer is not None and expanded[0] == outer[0] and
                 (on_screen(expanded) and expanded[1] + expanded[3] == SCREEN[1] or
                  expanded[3] > SCREEN[1] and expanded[1] == 0),
                 f"outer {expanded}")
    shot = os.path.join(logs, "expanded.png")
    if screenshot(wine.env, shot, x_geometry(wine.env, wid)):
        keep["shots"].append(shot)

    send_wm_delete(wine.env["DISPLAY"], wid)
    code = wait_exit(proc)
    report.check("the window closes", code == 0,
                 "still running; killed" if code is None else f"exit status {code}")


def main():
    return run_under_wine("small screen under Wine", "TARNWICK_EXE WINDOW_PROBE_EXE PREFIX", run)


if __name__ == "__main__":
    sys.exit(main())
