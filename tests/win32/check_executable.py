#!/usr/bin/python3
"""tarnwick.exe is one file for any Windows 10 or 11: a window program (no console) whose
imports are all DLLs that every Windows has, so nothing needs to be copied beside it.

Usage: check_executable.py OBJDUMP TARNWICK_EXE
"""

import re
import subprocess
import sys

# The system's own: the kernel, security and the registry, windows and drawing, the common
# controls and dialogs, the shell, COM, version resources, network drive names, and the C
# runtime every Windows carries.
SYSTEM_DLLS = {"kernel32.dll", "advapi32.dll", "user32.dll", "gdi32.dll", "comctl32.dll",
               "comdlg32.dll", "shell32.dll", "ole32.dll", "version.dll", "mpr.dll",
               "msvcrt.dll"}


def main():
    objdump, exe = sys.argv[1:3]
    headers = subprocess.run([objdump, "-p", exe], capture_output=True, text=True,
                             check=True).stdout
    dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers)}
    subsystem = re.search(r"^Subsystem\s+\S+\s+\((.*)\)", headers, re.MULTILINE)
    failures = []
    if not dlls:
        failures.append("no imports found: not a Windows program?")
    if dlls - SYSTEM_DLLS:
        failures.append(f"needs DLLs that are not the system's: {sorted(dlls - SYSTEM_DLLS)}")
    if subsystem is None or subsystem.group(1) != "Windows GUI":
        failures.append(f"subsystem is {subsystem.group(1) if subsystem else 'unknown'}, "
                        "not Windows GUI: a console window would open with it")
    print(f"imports: {', '.join(sorted(dlls))}")
    for failure in failures:
        print(f"FAIL  {failure}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
