#!/usr/bin/python3
"""The window on a small screen at 200 %: its place, 278,106, and its size are doubled, which
puts its right edge past an 800 x 600 screen's and, once "To" has grown it, its lower edge too.
The whole window must stay on the screen, moved left and up only as far as that needs.

Usage: run_small_screen.py TARNWICK

The built program in a private Xvfb server of 800 x 600 with QT_SCALE_FACTOR=2, clicked where a
person clicks. Standard library plus python3-xlib, and the commands Xvfb, xdpyinfo, xdotool and
import.
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_e2e import (Session, click_centre, main_of_window_checks, screenshot,  # noqa: E402
                     start_xvfb, wait_for_main_window, window_geometry)

SCREEN = (800, 600)
SCALE = 2
PLACE = (278 * SCALE, 106 * SCALE)
# The client areas, collapsed and expanded, and the "To" button, at 96 dots per inch.
CLIENT_WIDTH, COLLAPSED_CLIENT, EXPANDED_CLIENT = 267, 77, 273
BUTTON_TO = (1, 32, 28, 25)
TIMEOUT_S = 10.0


def scaled(rect):
    return tuple(value * SCALE for value in rect)


def on_screen(geometry):
    x, y, w, h = geometry
    return x >= 0 and y >= 0 and x + w <= SCREEN[0] and y + h <= SCREEN[1]


def run(exe_given, report, keep):
    work = keep["work"] = tempfile.mkdtemp(prefix="tarnwick-small-screen-")
    job = os.path.join(work, "job")
    logs = os.path.join(work, "logs")
    runtime = os.path.join(work, "xdg-runtime")
    target = os.path.join(job, "target folder")
    for folder in (job, logs, target):
        os.makedirs(folder)
    os.mkdir(runtime, 0o700)
    exe = os.path.join(job, "tarnwick")
    shutil.copy2(exe_given, exe)
    with open(os.path.join(job, "velmo.ini"), "w") as f:
        f.write(f"[Files]\nTarget={target}\n")

    xvfb, number = start_xvfb(logs, first=380, last=420,
                              screen=f"{SCREEN[0]}x{SCREEN[1]}x24")
    keep["xvfb"] = xvfb
    env = {k: v for k, v in os.environ.items()
           if k not in ("LANG", "LANGUAGE", "LC_ALL", "LC_TIME", "LC_MESSAGES", "WAYLAND_DISPLAY",
                        "QT_QPA_PLATFORM", "XAUTHORITY", "QT_SCREEN_SCALE_FACTORS",
                        "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING")}
    env.update(DISPLAY=f":{number}", QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime,
               QT_SCALE_FACTOR=str(SCALE))

    session = keep["session"] = Session(exe, env, os.path.join(logs, "small-screen.log"))
    session.wid = wait_for_main_window(env, session.proc)
    time.sleep(0.3)  # the first paint
    collapsed = window_geometry(env, session.wid)
    width = CLIENT_WIDTH * SCALE
    report.check(f"collapsed: the window lies on the {SCREEN[0]} x {SCREEN[1]} screen, moved "
                 f"left only as far as needed, at the height {PLACE[1]} it was given",
                 on_screen(collapsed) and collapsed == (SCREEN[0] - width, PLACE[1], width,
                                                         COLLAPSED_CLIENT * SCALE),
                 f"window at {collapsed}")

    click_centre(env, session.wid, scaled(BUTTON_TO))
    deadline = time.monotonic() + TIMEOUT_S
    expanded = window_geometry(env, session.wid)
    while expanded[3] != EXPANDED_CLIENT * SCALE and time.monotonic() < deadline:
        time.sleep(0.1)
        expanded = window_geometry(env, session.wid)
    report.check("expanded by 'To': the whole window lies on the screen, its lower edge on the "
                 "screen's, as far left as before",
                 on_screen(expanded) and expanded == (collapsed[0],
                                                      SCREEN[1] - EXPANDED_CLIENT * SCALE,
                                                      width, EXPANDED_CLIENT * SCALE),
                 f"window at {expanded}")
    shot = os.path.join(logs, "expanded.png")
    if screenshot(env, shot, expanded):
        keep["shots"].append(shot)

    code = session.close_and_wait(f":{number}")
    report.check("the window closes", code == 0,
                 "still running; killed" if code is None else f"exit status {code}")


def main():
    return main_of_window_checks("small screen", run)


if __name__ == "__main__":
    sys.exit(main())
