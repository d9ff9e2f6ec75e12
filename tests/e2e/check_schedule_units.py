#!/usr/bin/python3
"""Checks the systemd user units that the README tells people to write, exactly as written
there, with systemd-analyze --user verify, against a home folder holding the job's program.

Usage: /usr/bin/python3 tests/e2e/check_schedule_units.py <README.md> <path-to-tarnwick>
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

UNITS = ("tarnwick-nightly.service", "tarnwick-nightly.timer")


def unit_texts(readme):
    """The indented block after the line that names each unit's file."""
    lines = open(readme, encoding="utf-8").read().splitlines()
    texts = {}
    for i, line in enumerate(lines):
        for unit in UNITS:
            if f"systemd/user/{unit}`" in line and unit not in texts:
                block = []
                for following in lines[i + 1:]:
                    if following and not following.startswith("    "):
                        break
                    block.append(following[4:])
                texts[unit] = "\n".join(block).strip() + "\n"
    return texts


def main():
    readme, exe = sys.argv[1], os.path.abspath(sys.argv[2])
    texts = unit_texts(readme)
    missing = [unit for unit in UNITS if unit not in texts]
    if missing:
        print(f"FAIL  the README shows no {missing}")
        return 1
    service = texts["tarnwick-nightly.service"]
    failures = 0
    for needed in ("Type=oneshot", "UnsetEnvironment=DISPLAY WAYLAND_DISPLAY"):
        if needed not in service:
            print(f"FAIL  the service lacks {needed}")
            failures += 1

    home = tempfile.mkdtemp(prefix="tarnwick-units-")
    try:
        command = re.search(r"^ExecStart=%h/(\S+)$", service, re.M)
        if command is None:
            print("FAIL  the service's ExecStart is not a program in the home folder")
            return 1
        job_program = os.path.join(home, command.group(1))
        os.makedirs(os.path.dirname(job_program))
        shutil.copy2(exe, job_program)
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
            print(f"FAIL  systemd-analyze --user verify (status {result.returncode}):\n{output}")
            failures += 1
        else:
            print("PASS  systemd-analyze --user verify accepts the README's units")
    finally:
        shutil.rmtree(home, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
