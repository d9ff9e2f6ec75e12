#!/usr/bin/python3
"""Runs the built tarnwick.exe under Wine on a job whose velmo.ini is in Windows-1252, the ANSI
code page Windows' own profile functions write in Western Europe, with é, ü and ß in its paths.

Usage: run_ansi_job_under_wine.py TARNWICK_EXE WINDOW_PROBE_EXE PREFIX

Auto Execute is on: the start-up copy must find the source and copy it into the target folder,
with no "File to copy not found" box, and the copy button must show the source's name. A click
on Auto Name and a close as a window manager sends it then write velmo.ini back in Windows-1252,
byte for byte as it was apart from the toggled line.

PREFIX is a booted Wine prefix (the build folder's); the run works in a copy of it, with its own
Xvfb and Wine server. Reuses the helpers of run_window_under_wine.py.
"""

import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from run_window_under_wine import (TITLE, Wine, click_centre, load_table,  # noqa: E402
                                   controls_by_name, find_window, run_under_wine, wait_exit,
                                   windows_path)
from run_window_under_wine import (Abort, file_bytes, send_wm_delete, start_xvfb,  # noqa: E402
                                   wait_for_value)

SOURCE_NAME = "Bericht_für Müßig.txt"
TARGET_NAME = "Sicherung_été"
SOURCE_BYTES = b"Quartal\r\n\x1a\x00\xff" + bytes(range(256))
ENCODING = "cp1252"
START_TIMEOUT_S = 30.0
SETTING_TIMEOUT_S = 8.0


def wait_for_start(wine, probe_exe, proc):
    """The main window's id once it shows; a box that showed instead (the standard error box
    has the program's title) stops the run with its text."""
    deadline = time.monotonic() + START_TIMEOUT_S
    while time.monotonic() < deadline:
        for caption in ("Information", "Warning", TITLE):
            if find_window(wine.env, caption) is None:
                continue
            box = wine.probe(probe_exe, "box", caption)
            if box:
                texts = [line["text"] for line in box if line["kind"] == "control"]
                raise Abort(f"a box '{caption}' showed instead of the window: {texts!r}")
        wid = find_window(wine.env, TITLE)
        if wid is not None:
            return wid
        if proc.poll() is not None:
            raise Abort(f"the program exited with code {proc.returncode} before its window showed")
        time.sleep(0.1)
    raise Abort(f"no window within {START_TIMEOUT_S:.0f} s")


def run(exe_given, probe_exe, prefix, report, keep):
    work = keep["work"] = tempfile.mkdtemp(prefix="tarnwick-ansi-")
    job = os.path.join(work, "Aufträge")  # the executable's own folder
    logs = os.path.join(work, "logs")
    target = os.path.join(work, TARGET_NAME)
    for folder in (job, logs, target):
        os.makedirs(folder)
    exe = os.path.join(job, "tarnwick.exe")
    shutil.copy2(exe_given, exe)
    source = os.path.join(job, SOURCE_NAME)
    with open(source, "wb") as f:
        f.write(SOURCE_BYTES)
    ini = os.path.join(job, "velmo.ini")
    # The target as the program keeps it after a copy, with its separator: the close saves it
    # unchanged.
    saved = ("[Execution]\r\nImmediate=1\r\n[Delete]\r\nAuto=0\r\n[Name]\r\nAuto=0\r\n"
             f"[Files]\r\nSource={windows_path(source)}\r\n"
             f"Target={windows_path(target)}\\\r\n").encode(ENCODING)
    with open(ini, "wb") as f:
        f.write(saved)

    xvfb, number = start_xvfb(logs, first=180, last=220)
    keep["xvfb"] = xvfb
    display_name = f":{number}"
    wine = keep["wine"] = Wine(prefix, work, display_name, logs)

    # Wine names Linux files in the character set of LC_CTYPE: UTF-8, as Python made them. The
    # ANSI code page stays Windows-1252.
    wine.env["LC_CTYPE"] = "C.UTF-8"
    proc = keep["proc"] = wine.start([exe], "ansi-job", cwd=job)
    wid = wait_for_start(wine, probe_exe, proc)
    report.check("start-up copy: the source named in Windows-1252 is copied into the target",
                 file_bytes(os.path.join(target, SOURCE_NAME)) == SOURCE_BYTES,
                 f"the target folder holds {sorted(os.listdir(target))!r}")
    controls = controls_by_name(wine.probe(probe_exe, "window"))
    button1 = controls["Button1"]
    report.check("the copy button shows the source's name",
                 button1 is not None and button1["text"].endswith(SOURCE_NAME), f"{button1!r}")
    report.check("Auto Execute shows DONE", controls["Button4"] is not None and
                 controls["Button4"]["text"] == "DONE", f"{controls['Button4']!r}")

    time.sleep(0.3)  # the first paint
    click_centre(wine.env, wid, load_table(wine, probe_exe).in_window("Button6"))
    value = wait_for_value(ini, "Name", "Auto", "1", timeout_s=SETTING_TIMEOUT_S)
    report.check("Auto Name click stores [Name] Auto=1", value == "1", f"[Name] Auto is {value!r}")
    send_wm_delete(display_name, wid)
    code = wait_exit(proc)
    report.check("the close ends the program with exit status 0", code == 0,
                 "still running; killed" if code is None else f"exit status {code}")
    wanted = saved.replace(b"[Name]\r\nAuto=0", b"[Name]\r\nAuto=1")
    report.check("velmo.ini is still Windows-1252, byte for byte apart from the toggled line",
                 file_bytes(ini) == wanted, f"velmo.ini holds {file_bytes(ini)!r}")


def main():
    return run_under_wine("ANSI job under Wine", "TARNWICK_EXE WINDOW_PROBE_EXE PREFIX", run)


if __name__ == "__main__":
    sys.exit(main())
