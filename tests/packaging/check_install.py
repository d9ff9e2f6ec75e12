#!/usr/bin/python3
"""Installs a build as a package stages it (DESTDIR, prefix /usr) in a temporary folder and
checks what a desktop and a packager see.

usage: check_install.py CMAKE SOURCE_DIR BUILD_DIR VERSION APP_ID [--deb]

The installed tree: files in their places, named consistently; the desktop entry and the
metainfo pass their validators; the copyright file holds the licence; the manual page renders
and says what --help says; --help and --version answer without a display and leave every
settings file alone, and the installed program keeps its settings in the user's folder; the
program has no library search path of its own. With --deb instead, builds the Debian package
from debian/ as a distribution does (scripts/build-deb.sh: dpkg-buildpackage -us -uc -b in a
clean copy of the source inside BUILD_DIR/debian-package) and checks that it installs the same
files, its version, its dependencies, its program, and what lintian says of it and of the source
package.
"""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def without_display(extra):
    environment = {
        name: value
        for name, value in os.environ.items()
        if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")
    }
    environment.update(extra)
    return environment


def words(text):
    return text.split()


def contains_run(haystack, needle):
    """True when the word list `needle` occurs in `haystack` as one unbroken run."""
    width = len(needle)
    return any(haystack[i:i + width] == needle for i in range(len(haystack) - width + 1))


def check_no_search_path(program, work, what):
    """No RPATH or RUNPATH, and a bogus Qt library in the folder it starts from, or beside it, is
    never loaded."""
    dynamic = run(["readelf", "-d", program]).stdout
    paths = [line.strip() for line in dynamic.splitlines() if "RPATH" in line or "RUNPATH" in line]
    print(f"readelf -d {what}: {'no RPATH or RUNPATH' if not paths else paths}")
    check("NEEDED" in dynamic and not paths, f"{what} carries no library search path: {paths}")
    planted = tempfile.mkdtemp(prefix="planted-", dir=work)
    with open(os.path.join(planted, "libQt6Core.so.6"), "wb") as bogus:
        bogus.write(b"not a library\n")
    beside = os.path.join(planted, "tarnwick")
    shutil.copy2(program, beside)
    for started in (program, beside):
        result = run([started, "--version"], cwd=planted, env=without_display({}), timeout=30)
        check(result.returncode == 0, f"{what} runs beside a bogus libQt6Core.so.6: "
                                      f"{result.returncode} {result.stderr}")


def installed_files(root):
    """The files under `root`, as paths relative to it."""
    return sorted(os.path.relpath(os.path.join(folder, name), root)
                  for folder, _, names in os.walk(root) for name in names)


# AppStream's remarks left on purpose, with the reason.
APPSTREAM_ALLOWED = {
    # The id is the project page's domain (tw.example) reversed; AppStream does not know
    # "example" as a top-level domain.
    "cid-maybe-not-rdns",
    # <developer> is AppStream 1.0's; Debian 12's 0.16 knows only <developer_name>, which the
    # file carries too.
    "unknown-tag",
}


def check_installed_tree(prefix, app_id, source, version):
    for path in ("bin/tarnwick",
                 f"share/applications/{app_id}.desktop",
                 f"share/icons/hicolor/scalable/apps/{app_id}.svg",
                 f"share/metainfo/{app_id}.metainfo.xml",
                 "share/man/man1/tarnwick.1.gz",
                 "share/doc/tarnwick/copyright",
                 "share/doc/tarnwick/changelog.gz"):
        check(os.path.isfile(os.path.join(prefix, path)), f"installed {path}")
    check(os.access(os.path.join(prefix, "bin/tarnwick"), os.X_OK), "bin/tarnwick is executable")

    desktop = os.path.join(prefix, f"share/applications/{app_id}.desktop")
    result = run(["desktop-file-validate", desktop])
    check(result.returncode == 0 and not result.stdout.strip(),
          f"desktop-file-validate: {result.stdout}{result.stderr}")
    entry = dict(line.split("=", 1) for line in open(desktop).read().splitlines() if "=" in line)
    check(entry.get("Icon") == app_id, f"desktop entry's Icon= is {app_id}: {entry.get('Icon')}")
    check(entry.get("Exec", "").split()[:1] == ["tarnwick"], f"Exec= starts tarnwick: {entry}")

    metainfo = os.path.join(prefix, f"share/metainfo/{app_id}.metainfo.xml")
    result = run(["appstreamcli", "validate", "--pedantic", "--no-net", metainfo])
    remarks = [line for line in result.stdout.splitlines() if re.match(r"[EWIP]: ", line)]
    check(result.returncode == 0 and all(
        line.split()[2] in APPSTREAM_ALLOWED for line in remarks),
        f"appstreamcli validate --pedantic: {result.stdout}{result.stderr}")
    component = ElementTree.parse(metainfo).getroot()
    release = component.find("releases/release")
    check(release is not None and release.get("version") == version
          and re.fullmatch(r"\d{4}-\d\d-\d\d", release.get("date", "")),
          f"metainfo names this release and its date: {release}")
    check(component.findtext("developer/name") == "Hollenby", "metainfo names the developer")
    description = " ".join(component.find("description").itertext())
    check("do not overwrite" not in description and "same second" in description,
          f"metainfo says what Auto Name does within one second: {description}")
    check(component.findtext("id") == app_id, "metainfo id is the application id")
    check(component.findtext("launchable") == f"{app_id}.desktop",
          "metainfo launches the installed desktop entry")
    check(component.findtext("provides/binary") == "tarnwick", "metainfo provides tarnwick")
    check(component.findtext("project_license") == "MIT", "metainfo names the MIT licence")

    # Debian's format: the licence's terms indented by one, a blank line as " .".
    copyright_text = open(os.path.join(prefix, "share/doc/tarnwick/copyright")).read()
    license_text = open(os.path.join(source, "LICENSE")).read()
    terms = license_text.split("\n\n", 2)[2].strip()
    check(f"License: Expat\n" + "\n".join(" " + (line or ".") for line in terms.split("\n"))
          in copyright_text, f"the copyright file holds LICENSE's terms: {copyright_text}")
    check("\nCopyright: 2026 Hollenby\n" in copyright_text, "the copyright file names the holder")

    icon = os.path.join(prefix, f"share/icons/hicolor/scalable/apps/{app_id}.svg")
    check(ElementTree.parse(icon).getroot().tag == "{http://www.w3.org/2000/svg}svg",
          "the icon is an SVG image")


def check_program(prefix, work, version):
    """--version and --help without a display; returns the help text."""
    program = os.path.join(prefix, "bin/tarnwick")
    environment = without_display({
        "HOME": os.path.join(work, "home"),
        "XDG_CONFIG_HOME": os.path.join(work, "config"),
    })
    answers = {}
    for argument in ("--version", "--help"):
        result = run([program, argument], env=environment, timeout=30)
        check(result.returncode == 0, f"{argument} exits 0: {result.returncode}")
        check(result.stderr == "", f"{argument} writes nothing to standard error: {result.stderr}")
        answers[argument] = result.stdout
    check(answers["--version"].startswith(f"tarnwick {version}\nCopyright (c) "),
          f"--version: {answers['--version']!r}")
    help_text = answers["--help"]
    check(help_text.startswith("Usage: tarnwick"), f"--help starts with its usage: {help_text!r}")
    # Installed, it keeps its settings in the user's folder though it may write its own folder
    # (the test's, or root's /usr/bin); an administrator's velmo.ini beside it is the job.
    beside = os.path.join(prefix, "bin/velmo.ini")
    in_config = os.path.join(work, "config/tarnwick/velmo.ini")
    check(f"This executable uses {in_config}, as it is installed." in " ".join(words(help_text)),
          f"--help names {in_config}: {help_text}")
    check(not os.path.exists(beside), "--help and --version create no velmo.ini")
    check(not os.path.exists(os.path.join(work, "config")), "--help creates no settings folder")
    with open(beside, "w") as provisioned:
        provisioned.write("[Execution]\nImmediate=1\n")
    try:
        result = run([program, "--help"], env=environment, timeout=30)
        check(f"This executable uses {beside}, beside it." in " ".join(words(result.stdout)),
              f"--help names the administrator's {beside}: {result.stdout}")
    finally:
        os.remove(beside)
    return help_text


def check_read_only_install(prefix, work):
    """A program in a folder that refuses writes names the user's settings file, creating none."""
    folder = os.path.join(work, "read-only")
    os.makedirs(folder)
    # Room for the program with its debugging information, which passes 16 MiB.
    if run(["mount", "-t", "tmpfs", "-o", "size=64m", "tmpfs", folder]).returncode != 0:
        print("skipped the read-only install: mounting a tmpfs needs root")
        return
    try:
        shutil.copy2(os.path.join(prefix, "bin/tarnwick"), folder)
        subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
        config = os.path.join(work, "config")
        result = run([os.path.join(folder, "tarnwick"), "--help"], timeout=30,
                     env=without_display({"XDG_CONFIG_HOME": config}))
        expected = (f"This executable uses {config}/tarnwick/velmo.ini, "
                    "as its own folder cannot be written.")
        check(result.returncode == 0 and expected in " ".join(words(result.stdout)),
              f"read-only install: --help says {expected}: {result.stdout}")
        check(not os.path.exists(config), "read-only install: --help creates no settings folder")
    finally:
        subprocess.run(["umount", folder])


def check_manual_page(prefix, help_text):
    page = os.path.join(prefix, "share/man/man1/tarnwick.1.gz")
    result = run(["mandoc", "-T", "lint", "-W", "all", page])
    check(result.returncode == 0 and not (result.stdout + result.stderr).strip(),
          f"mandoc -T lint -W all: {result.stdout}{result.stderr}")
    with gzip.open(page, "rt") as source:
        title = source.readline()
    check(re.match(r'\.TH TARNWICK 1 \d{4}-\d\d-\d\d "tarnwick ', title), f"a dated .TH: {title}")
    # No hyphenation or justification, in plain ASCII, so words come out as written.
    result = run(["man", "--warnings", "--no-hyphenation", "--no-justification", "-l", page],
                 env=dict(os.environ, LC_ALL="C", MANWIDTH="80", MAN_KEEP_FORMATTING=""))
    check(result.returncode == 0 and "EXIT STATUS" in result.stdout,
          f"man -l renders the page: {result.returncode} {result.stderr}")
    check("warning" not in result.stderr, f"the page renders without warnings: {result.stderr}")
    rendered = words(result.stdout)

    # The sections man-pages(7) names, in its order, and in them what a reader looks for there.
    sections = {}
    heading = None
    for line in result.stdout.splitlines():
        if re.fullmatch(r"[A-Z][A-Z ]*", line):
            heading = line
            sections[heading] = ""
        elif heading:
            sections[heading] += line + "\n"
    check(list(sections) == ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                             "DIAGNOSTICS", "ENVIRONMENT", "FILES", "EXAMPLES", "SEE ALSO"],
          f"the page's sections: {list(sections)}")
    for heading, wanted in {
        "ENVIRONMENT": ["DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME", "LC_ALL", "LC_TIME",
                        "LANG", "JOURNAL_STREAM", "DBUS_SESSION_BUS_ADDRESS"],
        "DIAGNOSTICS": ["File to copy not found", "could not be copied", "journalctl -p err"],
        "FILES": ["[Files] Source", "[Files] Target", "[Execution] Immediate", "[Delete] Auto",
                  "[Name] Auto"],
        "EXAMPLES": ["tarnwick-nightly.timer", "crontab -e", "--settings", "TimeoutStartSec=1h"],
    }.items():
        text = " ".join(words(sections.get(heading, "")))
        for name in wanted:
            check(re.search(rf"(^|\s){re.escape(name)}\b", text), f"{heading} names {name}")
    # Each paragraph and list entry of --help, as an unbroken run of words; the headings are
    # the page's section names, and the line naming this executable's file has no place there.
    for block in re.split(r"\n\s*\n", help_text.replace("Usage: ", "")):
        lines = [line for line in block.splitlines() if not re.fullmatch(r"[A-Z][a-z ]*:", line)]
        if not lines or lines[0].strip().startswith("This executable uses"):
            continue
        block_words = words("\n".join(lines))
        check(contains_run(rendered, block_words),
              "the manual page holds this part of --help:\n" + "\n".join(lines))


def check_debian_package(source, build, work, version, staged):
    """dpkg-buildpackage -us -uc -b from debian/, as a distribution builds it."""
    output = os.path.join(build, "debian-package")
    started = time.monotonic()
    result = run([os.path.join(source, "scripts/build-deb.sh"), "--source", output])
    print(f"scripts/build-deb.sh --source: {time.monotonic() - started:.0f} s")
    check(result.returncode == 0, f"dpkg-buildpackage: {result.stdout[-3000:]}{result.stderr}")
    architecture = run(["dpkg", "--print-architecture"]).stdout.strip()
    packages = sorted(name for name in os.listdir(output) if name.endswith(".deb"))
    check(packages == [f"tarnwick-dbgsym_{version}_{architecture}.deb",
                       f"tarnwick_{version}_{architecture}.deb"],
          f"the package and its debug symbols, named for {version}: {packages}")
    package = os.path.join(output, f"tarnwick_{version}_{architecture}.deb")
    if not os.path.exists(package):
        return
    fields = {}
    for field in ("Version", "Depends", "Recommends", "Maintainer", "Description"):
        fields[field] = run(["dpkg-deb", "-f", package, field]).stdout.strip()
    check(fields["Version"] == version, f"package version {fields['Version']}")
    depends = {item.split()[0] for item in fields["Depends"].split(", ")}
    for needed in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "libqt6dbus6", "libstdc++6",
                   "libc6", "libqt6svg6"):
        check(needed in depends, f"package depends on {needed}: {fields['Depends']}")
    # The program runs without these: a stand-in font, XWayland.
    recommends = set(fields["Recommends"].split(", "))
    check(recommends == {"fonts-liberation2", "qt6-wayland"} and not recommends & depends,
          f"recommends, does not depend on, the font and Wayland: {fields}")
    check(fields["Maintainer"] != "" and fields["Description"] != "",
          f"maintainer and description set: {fields}")

    unpacked = os.path.join(work, "unpacked")
    subprocess.run(["dpkg-deb", "-x", package, unpacked], check=True)
    check(installed_files(unpacked) == ["usr/" + path for path in installed_files(staged)],
          f"the package installs what cmake --install does:\n{installed_files(unpacked)}\n"
          f"{installed_files(staged)}")
    for path in installed_files(staged):
        if path.startswith(("share/doc/", "bin/")):
            continue  # compressed by another tool; stripped
        with open(os.path.join(staged, path), "rb") as a, \
                open(os.path.join(unpacked, "usr", path), "rb") as b:
            check(a.read() == b.read(), f"the package's {path} is the installed one")
    check_no_search_path(os.path.join(unpacked, "usr/bin/tarnwick"), work, "the packaged program")
    check_changelog(unpacked, version)
    check_lintian([os.path.join(output, f"tarnwick_{version}_{architecture}.changes"),
                   os.path.join(output, f"tarnwick_{version}.dsc")])


def check_changelog(unpacked, version):
    """The release history's newest entry is this version."""
    with gzip.open(os.path.join(unpacked, "usr/share/doc/tarnwick/changelog.gz"), "rt") as file:
        first = file.readline()
    check(first.startswith(f"tarnwick ({version}) "), f"the changelog starts with {version}: {first}")


# Info tags left on purpose, with the reason.
LINTIAN_ALLOWED = {
    # Words run together in the program's data, not in any text: the optimiser keeps pieces of
    # neighbouring strings ("Auto Name: Off", ...) apart, and the checker reads them as one.
    "spelling-error-in-binary",
}


def check_lintian(files):
    """Clean by Debian's own checker, pedantic and informational tags included."""
    result = run(["lintian", "--pedantic", "--display-info", "--fail-on", "none",
                  "--tag-display-limit", "0", *files], timeout=300)
    tags = [line for line in result.stdout.splitlines() if re.match(r"[EWIPX]: ", line)]
    print("lintian --pedantic --display-info:", "\n".join(tags) if tags else "no tags")
    check(result.returncode == 0, f"lintian runs: {result.returncode} {result.stderr}")
    unexpected = [line for line in tags
                  if not (line.startswith("I: ") and line.split()[2] in LINTIAN_ALLOWED)]
    check(not unexpected, "lintian reports:\n" + "\n".join(unexpected))


def main():
    cmake, source, build, version, app_id = sys.argv[1:6]
    deb = "--deb" in sys.argv[6:]
    work = tempfile.mkdtemp(prefix="tarnwick-install-")
    try:
        # Staged as a package is: what the program finds beside itself is the same.
        stage = os.path.join(work, "stage")
        prefix = stage + "/usr"
        result = run([cmake, "--install", build, "--prefix", "/usr"],
                     env=dict(os.environ, DESTDIR=stage))
        if result.returncode != 0:
            print(result.stdout, result.stderr)
            return 1
        if deb:
            check_debian_package(source, build, work, version, prefix)
        else:
            check_installed_tree(prefix, app_id, source, version)
            check_no_search_path(os.path.join(build, "tarnwick"), work, "the built program")
            check_no_search_path(os.path.join(prefix, "bin/tarnwick"), work,
                                 "the installed program")
            help_text = check_program(prefix, work, version)
            check_read_only_install(prefix, work)
            check_manual_page(prefix, help_text)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"{len(failures)} failed" if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
