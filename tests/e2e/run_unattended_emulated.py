#!/usr/bin/python3
"""Scheduled runs, with no display, of a tarnwick executable built for another machine, run by
an emulator (qemu-user): a copy, an Auto Name move, and a missing source. Checks the exit
status, what went to standard error and the files afterwards.

Usage: /usr/bin/python3 tests/e2e/run_unattended_emulated.py <tarnwick> <emulator> [args...]
"""

import os
import shutil
import subprocess
import sys
import tempfile

SOURCE = b"nightly figures\r\n" * 100 + bytes(range(256))


def run_job(work, name, exe_given, emulator, settings, source_present=True):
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
        f.write(f"[Execution]\nImmediate=1\n{settings}[Files]\nSource={source}\nTarget={target}/\n")
    with open(ini, "rb") as f:
        ini_before = f.read()
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    done = subprocess.run(emulator + [exe], env=env, capture_output=True, timeout=120)
    with open(ini, "rb") as f:
        ini_kept = f.read() == ini_before
    copies = {}
    for copy in os.listdir(target):
        with open(os.path.join(target, copy), "rb") as f:
            copies[copy] = f.read()
    return done, copies, os.path.exists(source), ini_kept


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    exe, emulator = sys.argv[1], sys.argv[2:]
    failures = []

    def check(what, ok, detail=""):
        print(f"{'ok  ' if ok else 'FAIL'} {what}" + ("" if ok else f": {detail}"))
        if not ok:
            failures.append(what)

    work = tempfile.mkdtemp(prefix="tarnwick-emulated-")
    try:
        done, copies, source_kept, ini_kept = run_job(work, "copy", exe, emulator, "")
        check("copy: exit status 0", done.returncode == 0, f"{done.returncode}, {done.stderr!r}")
        check("copy: nothing on standard error", done.stderr == b"", repr(done.stderr))
        check("copy: the copy holds the source's bytes", copies == {"figures.txt": SOURCE},
              repr(sorted(copies)))
        check("copy: the source stays", source_kept)
        check("copy: velmo.ini untouched", ini_kept)

        done, copies, source_kept, ini_kept = run_job(
            work, "move", exe, emulator, "[Delete]\nAuto=1\n[Name]\nAuto=1\n")
        check("Auto Name move: exit status 0", done.returncode == 0,
              f"{done.returncode}, {done.stderr!r}")
        named = [name for name in copies if name != "figures.txt" and name.endswith(".txt")]
        check("Auto Name move: one copy under a date-and-time name",
              len(copies) == 1 and len(named) == 1, repr(sorted(copies)))
        check("Auto Name move: the copy holds the source's bytes",
              list(copies.values()) == [SOURCE])
        check("Auto Name move: the source is gone", not source_kept)

        done, copies, _, _ = run_job(work, "missing", exe, emulator, "", source_present=False)
        check("missing source: exit status 1", done.returncode == 1,
              f"{done.returncode}, {done.stderr!r}")
        check("missing source: says so on standard error",
              b"File to copy not found" in done.stderr, repr(done.stderr))
        check("missing source: nothing copied", copies == {}, repr(sorted(copies)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
