#!/usr/bin/python3
"""Lists the zip that scripts/build-windows.sh makes for Windows users and checks what is in it.

usage: check_windows_zip.py ZIP TARNWICK_EXE STRIP SOURCE_DIR

Exactly tarnwick.exe, README.txt and LICENSE.txt, at the top: the program as built, stripped;
the README as it is; the licence with the notices of the runtime libraries linked into the
program. Both texts with CR LF line ends, for Notepad.
"""

import os
import struct
import subprocess
import sys
import tempfile
import zipfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def without_stamps(image):
    """A PE image with its link time and checksum zeroed: strip sets both anew each time."""
    image = bytearray(image)
    header = struct.unpack_from("<I", image, 0x3C)[0]
    struct.pack_into("<I", image, header + 8, 0)  # the file header's TimeDateStamp
    struct.pack_into("<I", image, header + 24 + 64, 0)  # the optional header's CheckSum
    return bytes(image)


def main():
    zip_path, exe, strip, source = sys.argv[1:5]
    if not os.path.isfile(zip_path):
        print(f"FAIL: no {zip_path}: scripts/build-windows.sh makes it")
        return 1
    with zipfile.ZipFile(zip_path) as archive:
        for entry in archive.infolist():
            print(f"{entry.file_size:>10}  {entry.filename}")
        names = sorted(archive.namelist())
        check(names == ["LICENSE.txt", "README.txt", "tarnwick.exe"],
              f"the zip holds the program, its README and its licence, nothing else: {names}")
        contents = {name: archive.read(name) for name in names}

    with tempfile.TemporaryDirectory() as work:
        stripped = os.path.join(work, "tarnwick.exe")
        subprocess.run([strip, "-o", stripped, exe], check=True)
        expected = open(stripped, "rb").read()
    program = contents.get("tarnwick.exe", b"")
    check(program[:2] == b"MZ" and without_stamps(program) == without_stamps(expected),
          f"the zip's tarnwick.exe is {exe} stripped ({len(program)} bytes, {len(expected)} "
          "expected): run scripts/build-windows.sh after building")

    for name in ("README.txt", "LICENSE.txt"):
        text = contents.get(name, b"")
        lines = text.split(b"\n")
        bare = [number for number, line in enumerate(lines[:-1], 1) if not line.endswith(b"\r")]
        check(text.endswith(b"\r\n") and not bare and b"\r" not in text.replace(b"\r\n", b""),
              f"every line of {name} ends in CR LF: lines without CR {bare[:5]}")
    readme = open(os.path.join(source, "README.md"), "rb").read()
    check(contents.get("README.txt", b"").replace(b"\r\n", b"\n") == readme,
          "README.txt is the README")
    license_text = contents.get("LICENSE.txt", b"").decode("utf-8", "replace").replace("\r\n", "\n")
    check(license_text.startswith(open(os.path.join(source, "LICENSE"), newline="").read()),
          "LICENSE.txt starts with Tarnwick's licence")
    license_words = " ".join(license_text.split())
    for notice in ("GCC Runtime Library Exception", "the mingw-w64 project",
                   "Lucent Technologies", "David M. Gay", "Keith Marshall",
                   "2011-2016 mingw-w64 project", "Lockless Inc."):
        check(notice in license_words, f"LICENSE.txt holds the notice of {notice}")

    print(f"{len(failures)} failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
