#!/usr/bin/python3
"""Checks the systemd user units that the README and the manual page tell people to write,
exactly as written there, with systemd-analyze --user verify, against a home folder holding the
job's program or, for the installed program (/usr/bin/tarnwick --settings %h/...), the job's
settings file, the built program standing in for the installed one.

Usage: /usr/bin/python3 tests/e2e/check_schedule_units.py <README.md> <path-to-tarnwick>
           [<tarnwick.1.gz>]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

UNITS = ("tarnwick-nightly.service", "tarnwick-nightly.timer")


def indent(line):
    return len(line) - len(line.lstrip(" "))


def unit_texts(lines):
    """The block indented below the line that names each unit's file."""
    texts = {}
    for i, line in enumerate(lines):
        for unit in UNITS:
            if not re.search(rf"systemd/user/{re.escape(unit)}\b", line) or unit in texts:
                continue
            following = [text.rstrip() for text in lines[i + 1:]]
            first = next((text for text in following if text), "")
            margin = indent(first)
            if margin <= indent(line):
                continue
            block = []
            for text in following:
                if text and indent(text) < margin:
                    break
                block.append(text[margin:])
            texts[unit] = "\n".join(block).strip() + "\n"
    return texts


def rendered_manual_page(page):
    """The page as man shows it, in lines too wide to wrap."""
    result = subprocess.run(["man", "-l", page], capture_output=True, text=True, timeout=60,
                            env=dict(os.environ, LC_ALL="C", MANWIDTH="200"))
    return result.stdout.splitlines()


def verify(what, texts, exe):
    """Failures found in the units `what` shows."""
    missing = [unit for unit in UNITS if unit not in texts]
    if missing:
        print(f"FAIL  {what} shows no {missing}")
        return 1
    service = texts["tarnwick-nightly.service"]
    failures = 0
    # A copy stuck on a dead mount must not keep the unit starting, which skips every later run.
    for needed in ("Type=oneshot", "UnsetEnvironment=DISPLAY WAYLAND_DISPLAY",
                   "TimeoutStartSec="):
        if needed not in service:
            print(f"FAIL  {what}: the service lacks {needed}")
            failures += 1

    home = tempfile.mkdtemp(prefix="tarnwick-units-")
    try:
        installed = re.search(r"^ExecStart=/usr/bin/tarnwick --settings %h/(\S+)$", service, re.M)
        portable = re.search(r"^ExecStart=%h/(\S+)$", service, re.M)
        if installed is not None:
            job_file = os.path.join(home, installed.group(1))
            os.makedirs(os.path.dirname(job_file))
            open(job_file, "w").close()
            service = service.replace("/usr/bin/tarnwick", exe)
            texts = dict(texts, **{"tarnwick-nightly.service": service})
        elif portable is not None:
            job_program = os.path.join(home, portable.group(1))
            os.makedirs(os.path.dirname(job_program))
            shutil.copy2(exe, job_program)
        else:
            print(f"FAIL  {what}: the service's ExecStart is neither the installed program with "
                  "--settings nor a program in the home folder")
            return failures + 1
        units = os.path.join(home, ".config/systemd/user")
        os.makedirs(units)
        for unit, text in texts.items():
            with open(os.path.join(units, unit), "w", encoding="utf-8") as f:
                f.write(text)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"))
        result = subprocess.run(
            ["systemd-analyze", "--user", "verify", *[os.path.join(units, u) for u in UNITS]],
            env=env, capture_output=True, text=True, timeout=60)
        output = (result.stdout + result.stderr).strip()
        if result.returncode != 0 or output:
            print(f"FAIL  {what}: systemd-analyze --user verify (status {result.returncode}):\n"
                  f"{output}")
            failures += 1
        else:
            print(f"PASS  systemd-analyze --user verify accepts {what}'s units")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return failures


def main():
    readme, exe = sys.argv[1], os.path.abspath(sys.argv[2])
    failures = verify("the README", unit_texts(open(readme, encoding="utf-8").read().splitlines()),
                      exe)
    if len(sys.argv) > 3:
        failures += verify("the manual page", unit_texts(rendered_manual_page(sys.argv[3])), exe)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
