#!/usr/bin/python3
"""Runs a Windows test program under Wine with an X server of its own, for tests that make
windows in their own process.

Usage: run_with_display.py PROGRAM PREFIX [ARGUMENTS...]

PREFIX is a booted Wine prefix (the build folder's); the program runs in a copy of it, with its
own Wine server and a private Xvfb. The exit status is the program's. Standard library, and the
commands Xvfb, xdpyinfo, wine and wineserver.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from run_e2e import Abort, die_with_parent, start_xvfb, stop_process  # noqa: E402


def main():
    if len(sys.argv) < 3:
        print(f"usage: {sys.argv[0]} PROGRAM PREFIX [ARGUMENTS...]", file=sys.stderr)
        return 2
    program, prefix, arguments = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3:]
    work = tempfile.mkdtemp(prefix="tarnwick-wine-display-")
    xvfb = None
    env = None
    try:
        try:
            xvfb, number = start_xvfb(work, first=260, last=300)
        except Abort as e:
            print(e, file=sys.stderr)
            return 1
        own_prefix = os.path.join(work, "prefix")
        shutil.copytree(prefix, own_prefix, symlinks=True)
        # Wine's own faces (MS Sans Serif, Tahoma), where this Wine looks for them.
        fonts = "/usr/share/wine/fonts"
        if os.path.isdir(fonts):
            target = os.path.join(own_prefix, "drive_c", "windows", "Fonts")
            os.makedirs(target, exist_ok=True)
            for name in os.listdir(fonts):
                shutil.copy(os.path.join(fonts, name), target)
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "XAUTHORITY")}
        env.update(WINEPREFIX=own_prefix, WINEDEBUG="-all", DISPLAY=f":{number}",
                   WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
        subprocess.run(["wineserver", "-p"], env=env, check=True, timeout=30)
        # Wine's helper processes keep a pipe open: the program's output goes to a file.
        log_path = os.path.join(work, "output.log")
        with open(log_path, "wb") as log:
            result = subprocess.run(["wine", program, *arguments], env=env, stdout=log,
                                    stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                    preexec_fn=die_with_parent, timeout=240)
        with open(log_path, "rb") as log:
            sys.stdout.write(log.read().decode("utf-8", "replace"))
        return result.returncode
    finally:
        if env is not None:
            subprocess.run(["wineserver", "-k"], env=env, capture_output=True, timeout=30)
        stop_process(xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
