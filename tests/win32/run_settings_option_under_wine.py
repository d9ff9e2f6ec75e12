#!/usr/bin/python3
"""One tarnwick.exe serving a job named with --settings, under Wine, on a desktop nobody sees as
a scheduled task runs it: the job's file is used and nothing is written beside the program; a
wrong command line ends with status 2 and says why in the event log; --version answers on the
standard output it is given.

Usage: run_settings_option_under_wine.py TARNWICK_EXE RUN_UNSEEN_EXE PREFIX

PREFIX is a booted Wine prefix (the build folder's); the run works in a copy of it, with its own
Wine server and no X server.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

failures = 0
EVENT_LINE = re.compile(r':(err|warn|trace):eventlog:ReportEventW L"(.*)"$')
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


def unescaped(text):
    """An event's text as Wine's debug output escapes it."""
    return re.sub(r'\\(\\|"|n|r|t|[0-9a-f]{4})',
                  lambda m: ESCAPES.get(m[1]) or chr(int(m[1], 16)), text)


def check(name, ok, why=""):
    global failures
    print(f"PASS  {name}" if ok else f"FAIL  {name}: {why}", flush=True)
    failures += 0 if ok else 1


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def main():
    if len(sys.argv) != 4:
        print(f"usage: {sys.argv[0]} TARNWICK_EXE RUN_UNSEEN_EXE PREFIX", file=sys.stderr)
        return 2
    exe_given, run_unseen, prefix = (os.path.abspath(arg) for arg in sys.argv[1:])
    work = tempfile.mkdtemp(prefix="tarnwick-settings-wine-")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WINEPREFIX=os.path.join(work, "prefix"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
    try:
        shutil.copytree(prefix, env["WINEPREFIX"], symlinks=True)
        subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=30)
        program_folder = os.path.join(work, "Program Files", "Tarnwick")
        os.makedirs(program_folder)
        exe = os.path.join(program_folder, "tarnwick.exe")
        shutil.copy2(exe_given, exe)
        job = os.path.join(work, "Jobs", "Nightly")
        target = os.path.join(work, "Backup")
        os.makedirs(job)
        os.makedirs(target)
        source = os.path.join(work, "report.txt")
        with open(source, "wb") as f:
            f.write(b"figures\r\n")
        ini = os.path.join(job, "velmo.ini")
        with open(ini, "wb") as f:
            f.write(f"[Execution]\r\nImmediate=1\r\n[Files]\r\nSource={windows_path(source)}\r\n"
                    f"Target={windows_path(target)}\\\r\n".encode())

        def unseen(*arguments):
            log = os.path.join(work, "unseen.log")
            with open(log, "wb") as out:
                result = subprocess.run(["wine", run_unseen, windows_path(exe), *arguments],
                                        env=dict(env, WINEDEBUG="-all,+eventlog"), stdout=out,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                        timeout=120)
            with open(log, "rb") as f:
                lines = f.read().decode("utf-8", "replace").splitlines()
            return result.returncode, [unescaped(m[2]) for m in map(EVENT_LINE.search, lines) if m]

        code, events = unseen("--settings", windows_path(ini))
        check("--settings: the named job runs unseen and exits 0",
              code == 0 and os.listdir(target) == ["report.txt"], f"{code} {events}")
        check("--settings: the events name the job's file",
              any(windows_path(ini) in event for event in events), events)
        check("--settings: nothing is written beside the program",
              os.listdir(program_folder) == ["tarnwick.exe"], os.listdir(program_folder))

        code, events = unseen("--bogus")
        check("a wrong command line: exit status 2, and an error event saying why",
              code == 2 and any("unrecognized option '--bogus'" in event for event in events),
              f"{code} {events}")

        result = subprocess.run(["wine", exe, "--version"], env=env, capture_output=True,
                                stdin=subprocess.DEVNULL, timeout=120)
        check("--version answers on the standard output it was given",
              result.returncode == 0 and result.stdout.startswith(b"tarnwick 1."),
              f"{result.returncode} {result.stdout!r}")
    finally:
        subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=30)
        if failures:
            print(f"      kept for inspection: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{failures} failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
