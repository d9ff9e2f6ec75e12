#!/usr/bin/python3
"""Walks the built program's window over AT-SPI, as a screen reader sees it.

Usage: dbus-run-session -- /usr/bin/python3 tests/qt/atspi_walk.py <path-to-tarnwick>

The program runs in a private Xvfb server (the first free display from :97 up, or from
TARNWICK_FIRST_DISPLAY) with Qt's accessibility bridge on. Checks: the copy button is named for
its action and described by the source path; the target is named; the option buttons are
switches named after their options, checked as velmo.ini holds them; switching one through its
AT-SPI action is announced and stored, and a completed copy ("DONE" on its face) leaves Auto
Execute checked; no object is named after the hidden "Panel1" caption; after "To" is pressed
through its AT-SPI action, the folder list, the drive selector and the about text are shown and
named, and no option is announced anew. A completed copy is announced (a notification that
comes into view, "Copied to ..."), and Auto Execute's "DONE" is its description. Then by the
keyboard (xdotool, the window given the X focus): Enter on "To" leaves one focused object,
"To", which is described by the target; the folder list's items are described by their level,
the chain's one deeper each and the subfolders one below the shown folder; the drive selector's
value is the drive shown; Tab reaches the link, and Enter or Escape on the about text folds the
window.

Needs python3-pyatspi, at-spi2-core, dbus (dbus-run-session), Xvfb and xdotool. Exit code 0 when
every check passed.
"""

import configparser
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "Tarnwick"
TITLE = "Hollenby Tarnwick"
TIMEOUT_S = 15.0


class Abort(Exception):
    pass


def die_with_parent():
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def stop(proc):
    if proc is None or proc.poll() is not None:
        return
    proc.terminate()
    try:
        proc.wait(timeout=3)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def start_xvfb(log_dir):
    first = int(os.environ.get("TARNWICK_FIRST_DISPLAY", "97"))
    for number in range(first, first + 40):
        if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
            continue
        with open(os.path.join(log_dir, f"xvfb-{number}.log"), "wb") as log:
            proc = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                 "-noreset"],
                stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                preexec_fn=die_with_parent)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            if proc.poll() is not None:
                break  # lost a race for this number; try the next
            if subprocess.run(["xdpyinfo", "-display", f":{number}"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                return proc, number
            time.sleep(0.1)
        stop(proc)
    raise Abort(f"no display from :{first} up could be started with Xvfb")


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def wait_for(what, find, timeout_s=TIMEOUT_S):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    raise Abort(f"no {what} within {timeout_s:.0f} s")


def find_window():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name == APP_NAME:
            for window in children(app):
                if window.name == TITLE:
                    return window
    return None


def by_name(window, role, name):
    for node in walk(window):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def stored(ini, section, key):
    settings = configparser.ConfigParser()
    settings.read(ini)
    return settings.get(section, key, fallback=None)


class Announcements:
    """What the program announces as changed, as a screen reader hears it: options switched on
    or off, names, notifications coming into view, and focus."""

    def __init__(self):
        self.checked = []
        self.renamed = []
        self.notified = []
        self.focused = []
        pyatspi.Registry.registerEventListener(self._note, "object:state-changed:checked",
                                               "object:property-change:accessible-name",
                                               "object:state-changed:showing",
                                               "object:state-changed:focused")

    def _note(self, event):
        if event.type.startswith("object:state-changed:checked"):
            self.checked.append((event.source.name, bool(event.detail1)))
        elif event.type.startswith("object:state-changed:showing"):
            # A screen reader speaks a notification as it comes into view.
            if event.detail1 and event.source.getRoleName() == "notification":
                self.notified.append(event.source.name)
        elif event.type.startswith("object:state-changed:focused"):
            if event.detail1:
                self.focused.append((event.source.getRoleName(), event.source.name))
        else:
            self.renamed.append((event.source.getRoleName(), event.source.name))

    def listen(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            GLib.MainContext.default().iteration(False)
            time.sleep(0.02)

    def wait_for_checked(self, name, on):
        def find():
            self.listen(0.1)
            return True if (name, on) in self.checked else None
        try:
            return wait_for(f"announced change of {name!r}", find, timeout_s=5)
        except Abort:
            return False


def focused_objects(window):
    return [(n.getRoleName(), n.name) for n in walk(window)
            if n.getState().contains(pyatspi.STATE_FOCUSED)]


def key(env, *keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def tab_to(env, window, heard, role, name, most=16):
    """Tab until the object `name` of `role` has the focus; True when it has."""
    for _ in range(most):
        if (role, name) in focused_objects(window):
            return True
        key(env, "Tab")
        heard.listen(0.2)
    return (role, name) in focused_objects(window)


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press") if "Press" in names else 0)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    failures = 0

    def check(name, ok, why=""):
        nonlocal failures
        print(f"PASS  {name}" if ok else f"FAIL  {name}: {why}", flush=True)
        failures += 0 if ok else 1

    work = tempfile.mkdtemp(prefix="tarnwick-atspi-")
    xvfb = app = None
    try:
        job = os.path.join(work, "job")
        target = os.path.join(work, "backup")
        os.makedirs(os.path.join(target, "2026"))
        os.makedirs(job)
        shutil.copy2(program, os.path.join(job, "tarnwick"))
        source = os.path.join(work, "report.txt")
        with open(source, "w") as f:
            f.write("report\n")
        ini = os.path.join(job, "velmo.ini")
        with open(ini, "w") as f:
            f.write(f"[Files]\nSource={source}\nTarget={target}\n[Name]\nAuto=1\n")
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)

        xvfb, number = start_xvfb(work)
        pyatspi.Registry.getDesktop(0)  # starts the accessibility bus before the program looks
        heard = Announcements()
        env = dict(os.environ, DISPLAY=f":{number}", QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_RUNTIME_DIR=runtime)
        app = subprocess.Popen([os.path.join(job, "tarnwick")], cwd=job, env=env,
                               stdin=subprocess.DEVNULL, preexec_fn=die_with_parent)
        window = wait_for("window on the accessibility bus", find_window)
        check("the window is a frame named by its title", window.getRoleName() == "frame",
              window.getRoleName())

        copy = by_name(window, "push button", "Copy")
        check("the copy button is named for its action", copy is not None)
        if copy is not None:
            check("the copy button is described by the source", copy.description == source,
                  repr(copy.description))
        for name in ("From", "To"):
            check(f"button {name!r}", by_name(window, "push button", name) is not None)
        check("the target is read out", by_name(window, "label", target) is not None)
        lower = [n.name for n in walk(window) if showing(n) and n.getRoleName() in
                 ("list", "combo box", "text")]
        check("the collapsed window shows no chooser or about text", not lower, repr(lower))

        # Qt tells a switch as a check box: its bridge has no toggle-button role.
        options = {name: by_name(window, "check box", name)
                   for name in ("Auto Execute", "Auto Name", "Auto Delete")}
        for name, on in (("Auto Execute", False), ("Auto Name", True), ("Auto Delete", False)):
            option = options[name]
            check(f"option {name!r} is a switch", option is not None)
            if option is not None:
                check(f"option {name!r} is {'on' if on else 'off'} as stored",
                      checked(option) == on, repr(option.getState().getStates()))
        captions = [n.name for n in walk(window) if n.name.startswith("Auto ") and ":" in n.name]
        check("no option is named by its caption", not captions, repr(captions))

        auto_execute = options["Auto Execute"]
        if auto_execute is not None and copy is not None:
            press(auto_execute)
            check("switching Auto Execute on is announced",
                  heard.wait_for_checked("Auto Execute", True), repr(heard.checked))
            check("switching Auto Execute on stores it",
                  stored(ini, "Execution", "Immediate") == "1",
                  repr(stored(ini, "Execution", "Immediate")))
            press(copy)
            # Auto Name is on: the copy is named after the date and time.
            wait_for("copy", lambda: [n for n in os.listdir(target) if n.endswith(".txt")] or None)
            check("Auto Execute stays checked while its face shows the copy's mark",
                  checked(auto_execute))
            check("Auto Execute is described by its face's DONE",
                  auto_execute.description == "DONE", repr(auto_execute.description))
            copied = [n for n in os.listdir(target) if n.endswith(".txt")]
            told = f"Copied to {os.path.join(target, copied[0])}" if copied else None

            def heard_told():
                heard.listen(0.1)
                return True if told in heard.notified else None
            try:
                wait_for("the copy announced", heard_told, timeout_s=5)
            except Abort:
                pass
            check("the completed copy is announced with its destination",
                  told in heard.notified, f"notifications {heard.notified!r}, not {told!r}")

        heard.listen(0.5)
        heard.renamed.clear()
        press(by_name(window, "push button", "To"))
        folders = wait_for("shown folder list",
                           lambda: next((n for n in walk(window) if n.getRoleName() == "list"
                                         and n.name == "Folders" and showing(n)), None))
        check("the folder list is named", folders is not None)
        drive = by_name(window, "combo box", "Drive")
        check("the drive selector is named", drive is not None and showing(drive))
        about = by_name(window, "text", "About Tarnwick")
        check("the about text is named", about is not None and showing(about))

        heard.listen(0.5)
        renamed = [name for role, name in heard.renamed if role == "check box"]
        check("a command that switches no option announces no option anew", not renamed,
              repr(renamed))

        names = [n.name for n in walk(window)]
        check("no hidden caption is exposed", "Panel1" not in names, repr(names))

        # The list's items: the chain from the root down to the target, a level deeper each,
        # then the target's subfolder one below it.
        items = [folders.getChildAtIndex(i) for i in range(folders.childCount)]
        levels = {item.name: item.description for item in items}
        chain = [part for part in target.split("/") if part]
        wanted = {"/": "level 1", **{part: f"level {i + 2}" for i, part in enumerate(chain)},
                  "2026": f"level {len(chain) + 2}"}
        check("the folder list's items are described by their level", levels == wanted,
              f"{levels!r}, not {wanted!r}")
        value = drive.queryText().getText(0, -1) if drive is not None else None
        check("the drive selector's value is the drive shown", value == "/", repr(value))

        # By the keyboard, in the window that has the X focus.
        wid = subprocess.run(["xdotool", "search", "--name", f"^{TITLE}$"], env=env,
                             capture_output=True, text=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", wid[0]], env=env, check=True)
        about_text = by_name(window, "text", "About Tarnwick")
        if tab_to(env, window, heard, "text", "About Tarnwick"):
            key(env, "Return")
            folded = wait_for("the window folded", lambda: None if showing(about_text) else True)
            check("Enter on the about text folds the window", folded)
        else:
            check("Tab reaches the about text", False, repr(focused_objects(window)))

        # The copy left the target as the folder part of its destination.
        to = by_name(window, "push button", "To")
        label = by_name(window, "label", target + "/")
        check("'To' is described by the target, as the label reads it",
              label is not None and to.description == label.name, repr(to.description))
        heard.listen(0.3)
        if tab_to(env, window, heard, "push button", "To"):
            heard.focused.clear()
            key(env, "Return")
            wait_for("the chooser shown", lambda: True if showing(folders) else None)
            heard.listen(1.0)
            check("Enter on 'To' leaves one focused object, 'To'",
                  focused_objects(window) == [("push button", "To")],
                  repr(focused_objects(window)))
            check("Enter on 'To' sends no focus to another object",
                  all(f == ("push button", "To") for f in heard.focused), repr(heard.focused))
        else:
            check("Tab reaches 'To'", False, repr(focused_objects(window)))

        check("Tab reaches the link, which can be opened",
              tab_to(env, window, heard, "link", "https://tw.example"),
              repr(focused_objects(window)))
        if tab_to(env, window, heard, "text", "About Tarnwick"):
            key(env, "Escape")
            folded = wait_for("the window folded", lambda: None if showing(about_text) else True)
            check("Escape on the about text folds the window", folded)
        else:
            check("Tab reaches the about text", False, repr(focused_objects(window)))
    except Abort as error:
        print(f"FAIL  {error}", flush=True)
        failures += 1
    finally:
        stop(app)
        stop(xvfb)
        shutil.rmtree(work, ignore_errors=True)
    print("all checks passed" if failures == 0 else f"{failures} check(s) failed", flush=True)
    return 0 if failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
