#!/usr/bin/python3
"""Runs the built tarnwick.exe under Wine in a private Xvfb server and uses it as a person would.

Usage: run_window_under_wine.py TARNWICK_EXE WINDOW_PROBE_EXE RUN_UNSEEN_EXE PREFIX

PREFIX is a booted Wine prefix (the build folder's); the test works in a copy of it with its own
Wine server, and keeps one Wine window open throughout, so Wine's start-up for a first window is
paid once. A job folder holds the executable, a source file and a velmo.ini with Windows paths
(Z: is Wine's name for /).

First start (Auto Execute on): the copy is made before the window shows, which opens at its
place with its outer size, "DONE" on the Auto Execute button and every control where the layout
puts it; a click on Auto Name stores the option at once; "From" with a typed name of a missing
file takes it; the copy button then says the file is missing in an information box; a long
copy shows a progress box whose Cancel leaves nothing behind; "To" grows the window, whose
controls a screen reader hears by their names, and a double-click in the folder list moves into a
subfolder; a close as a window manager sends it
saves source and target. Second start (the source is now missing): the
information box shows before the window, which then opens without "DONE", and the exit status
is 1. Then two starts on a desktop nobody sees (run_unseen.exe), as a scheduled task that runs
whether the user is logged on or not: no window and no box that would wait for ever; the copy
is made, or the missing source gives exit status 1; velmo.ini is left as it was. Last, with the
thicker caption and border of Windows 10 and 11 set in the prefix: the window keeps its client
area, collapsed, expanded and after a failed start-up, at the same outer position.

window_probe.exe reads the window's controls from inside the Wine session. Standard library plus
python3-xlib, and the commands Xvfb, xdpyinfo, xdotool, wine, wineserver and import.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
# The X server, xdotool and velmo.ini helpers of the Linux window's test.
from run_e2e import (Abort, die_with_parent, file_bytes, profile_value, run_checks,  # noqa: E402
                     screenshot, send_wm_delete, start_xvfb, stop_process, wait_for_value,
                     xdotool)
from run_e2e import window_geometry as x_geometry  # noqa: E402

TITLE = "Hollenby Tarnwick"
OUTER_LEFT, OUTER_TOP = 278, 106
OUTER_WIDTH, COLLAPSED_HEIGHT, EXPANDED_HEIGHT = 275, 104, 300
# The client areas those outer sizes leave on the classic frame, which every frame shows; and the
# one the window keeps when start-up fails.
CLIENT_WIDTH, COLLAPSED_CLIENT, EXPANDED_CLIENT, AS_BUILT_CLIENT = 267, 77, 273, 275
# Windows 10 and 11: a 22-pixel caption and a 4-pixel padded border around the sizing border.
THICK_FRAME_METRICS = {"CaptionHeight": "22", "PaddedBorderWidth": "4"}



class Table:
    """The control table the window is made from, as the probe prints it from the program's own
    source: the test compares the window with it, and finds its controls by their names."""

    def __init__(self, rows):
        self.rows = {row["name"]: row for row in rows}
        self.names = [row["name"] for row in rows]

    def place(self, name):
        """(left, top, width, height) in the parent: the window's client area or a panel."""
        row = self.rows[name]
        return row["left"], row["top"], row["width"], row["height"]

    def in_window(self, name):
        """The place in the window's client area."""
        left, top, width, height = self.place(name)
        parent = self.rows[name]["parent"]
        if parent is not None:
            left, top = left + self.rows[parent]["left"], top + self.rows[parent]["top"]
        return left, top, width, height

    def sized_to_its_text(self, name):
        return self.rows[name]["control"] == "link"

    def tab_order(self, parent=None):
        """The controls in the order Tab visits them: siblings in their tab positions, a
        panel's own where the panel stands."""
        order = []
        siblings = [n for n in self.names if self.rows[n]["parent"] == parent and
                    self.rows[n]["tab"] >= 0]
        for name in sorted(siblings, key=lambda n: self.rows[n]["tab"]):
            if self.rows[name]["control"] == "panel":
                order += self.tab_order(name)
            else:
                order.append(name)
        return order

    def accessible_name(self, name, caption):
        """What a screen reader calls it: the table's name for it, else its caption; panels,
        whose caption nobody sees, nothing."""
        given = self.rows[name]["accessible_name"]
        if given == "":
            return None
        return given if given is not None else caption


def load_table(wine, probe_exe):
    return Table([line for line in wine.probe(probe_exe, "table") if line["kind"] == "row"])


SOURCE_NAME = "quarterly report.txt"
# Every byte value, CR LF pairs and 0x1A (text-mode traps), and more than one block.
SOURCE_BYTES = bytes(range(256)) + b"line one\r\nline two\n\x1a\x00\xff" + os.urandom(200_000)
TYPED_NAME = "missing report.txt"
BIG_NAME = "big.bin"
BIG_SIZE = 2 << 30  # seconds of copying: time enough to cancel

WINDOW_TIMEOUT_S = 30.0
EXIT_TIMEOUT_S = 15.0
SETTING_TIMEOUT_S = 8.0


def find_window(env, title):
    ids = xdotool(env, "search", "--onlyvisible", "--name", f"^{title}$").stdout.split()
    return int(ids[0]) if ids else None


def wait_for_window(env, title, proc, timeout_s=WINDOW_TIMEOUT_S):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        wid = find_window(env, title)
        if wid is not None:
            return wid
        if proc is not None and proc.poll() is not None:
            raise Abort(f"the program exited with code {proc.returncode} before '{title}' showed")
        time.sleep(0.1)
    raise Abort(f"no visible window titled '{title}' within {timeout_s:.0f} s")


def click(env, wid, x, y, repeat=1):
    xdotool(env, "mousemove", "--window", str(wid), str(x), str(y), check=True)
    time.sleep(0.1)
    xdotool(env, "click", "--repeat", str(repeat), "--delay", "80", "1", check=True)


def click_centre(env, wid, place):
    x, y, w, h = place
    click(env, wid, x + w // 2, y + h // 2)


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


class Wine:
    """A private copy of the prefix, its own persistent server and one long-lived window."""

    def __init__(self, prefix, work, display_name, logs):
        self.prefix = os.path.join(work, "prefix")
        shutil.copytree(prefix, self.prefix, symlinks=True)
        # Wine's own faces (MS Sans Serif, Tahoma), where this Wine looks for them.
        fonts = "/usr/share/wine/fonts"
        if os.path.isdir(fonts):
            target = os.path.join(self.prefix, "drive_c", "windows", "Fonts")
            os.makedirs(target, exist_ok=True)
            for name in os.listdir(fonts):
                shutil.copy(os.path.join(fonts, name), target)
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("LANG", "LANGUAGE", "LC_ALL", "LC_TIME", "WAYLAND_DISPLAY",
                                 "XAUTHORITY")}
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all", DISPLAY=display_name,
                        WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
        self.logs = logs
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, timeout=30)
        self.helper = self.start(["notepad.exe"], "notepad")
        helper_window = wait_for_window(self.env, "Untitled - Notepad", self.helper)
        # Out of the way of the window under test.
        xdotool(self.env, "windowmove", str(helper_window), "700", "450")

    def start(self, args, log_name, cwd=None, debug=None):
        """Starts a program whose output, and Wine's on the debug channels `debug` names (as in
        WINEDEBUG), goes to LOGS/<log_name>.log: a file, as Wine's helper processes keep a pipe
        open."""
        log = open(os.path.join(self.logs, f"{log_name}.log"), "ab")
        env = self.env if debug is None else dict(self.env, WINEDEBUG=debug)
        proc = subprocess.Popen(["wine", *args], cwd=cwd, env=env, stdout=log,
                                stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                preexec_fn=die_with_parent)
        log.close()
        return proc

    def probe(self, probe_exe, *args):
        """The probe's lines as dicts; [] when it found nothing."""
        result = subprocess.run(["wine", probe_exe, *args], env=self.env, capture_output=True,
                                timeout=30)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        return [json.loads(line) for line in lines if line.startswith("{")]

    def stop(self):
        stop_process(self.helper)
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=30)


def controls_by_name(lines):
    """The window's controls by the names it gives them."""
    return {line["control_name"]: line for line in lines
            if line["kind"] == "control" and line["control_name"]}


def wait_for_control(wine, probe_exe, name, predicate, timeout_s=SETTING_TIMEOUT_S):
    deadline = time.monotonic() + timeout_s
    control = None
    while time.monotonic() < deadline:
        control = controls_by_name(wine.probe(probe_exe, "window")).get(name)
        if control is not None and predicate(control):
            return control
        time.sleep(0.1)
    return control


def wait_exit(proc, timeout_s=EXIT_TIMEOUT_S):
    try:
        return proc.wait(timeout=timeout_s)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None


def choose_source(env, wid, proc, table, name):
    """"From", then a name typed into the open dialog, which starts in the executable's folder."""
    click_centre(env, wid, table.in_window("Button2"))
    dialog = wait_for_window(env, "Select File to Copy", proc, timeout_s=20)
    time.sleep(0.5)
    xdotool(env, "windowfocus", "--sync", str(dialog))
    xdotool(env, "type", "--delay", "20", name, check=True)
    xdotool(env, "key", "Return", check=True)


def wait_for_probe(wine, probe_exe, what, present=True, timeout_s=SETTING_TIMEOUT_S):
    deadline = time.monotonic() + timeout_s
    lines = []
    while time.monotonic() < deadline:
        lines = wine.probe(probe_exe, what)
        if bool(lines) == present:
            return lines
        time.sleep(0.1)
    return lines


def press_box_ok(wine, probe_exe, caption, report, name, owner="TForm1"):
    """Checks that the box with `caption` has one OK button and belongs to `owner` (the class of
    the window it stands over; None for a box that stands alone); clicks OK and returns its
    texts."""
    box_window = wait_for_window(wine.env, caption, None, timeout_s=15)
    lines = wine.probe(probe_exe, "box", caption)
    box = next((line for line in lines if line["kind"] == "window"), {})
    report.check(f"{name}: the box " + (f"belongs to the {owner} window" if owner else
                                        "stands alone, as the window has not shown yet"),
                 box.get("owner") == owner, f"its owner is {box.get('owner')!r}")
    texts = [line["text"] for line in lines if line["kind"] == "control"]
    buttons = [line for line in lines if line["kind"] == "control" and
               line["class"].lower() == "button" and line["visible"]]
    ok = [b for b in buttons if b["text"].replace("&", "") == "OK"]
    report.check(f"{name}: one OK button", len(buttons) == 1 and len(ok) == 1,
                 f"buttons {[b['text'] for b in buttons]!r}")
    if ok:
        click_centre(wine.env, box_window, (ok[0]["left"], ok[0]["top"], ok[0]["width"],
                                            ok[0]["height"]))
    return texts


def run(exe_given, probe_exe, run_unseen_exe, prefix, report, keep):
    work = keep["work"] = tempfile.mkdtemp(prefix="tarnwick-win32-")
    job = os.path.join(work, "job")  # the executable's own folder
    logs = os.path.join(work, "logs")
    target = os.path.join(job, "target folder")
    for folder in (job, logs, os.path.join(target, "sub")):
        os.makedirs(folder)
    exe = os.path.join(job, "tarnwick.exe")
    shutil.copy2(exe_given, exe)
    source = os.path.join(job, SOURCE_NAME)
    with open(source, "wb") as f:
        f.write(SOURCE_BYTES)
    ini = os.path.join(job, "velmo.ini")
    with open(ini, "wb") as f:
        f.write(("[Execution]\r\nImmediate=1\r\n[Delete]\r\nAuto=0\r\n[Name]\r\nAuto=0\r\n"
                 f"[Files]\r\nSource={windows_path(source)}\r\n"
                 f"Target={windows_path(target)}\r\n").encode())

    xvfb, number = start_xvfb(logs, first=140, last=180)
    keep["xvfb"] = xvfb
    display_name = f":{number}"
    report.info(f"Xvfb on {display_name}; work folder {work}")
    wine = keep["wine"] = Wine(prefix, work, display_name, logs)
    env = wine.env

    # --- First start: the unattended copy, then the window as a person uses it.
    started = time.monotonic()
    first = keep["proc"] = wine.start([exe], "first-start", cwd=job)
    wid = wait_for_window(env, TITLE, first)
    report.info(f"window shown {time.monotonic() - started:.1f} s after the start")
    table = keep["table"] = load_table(wine, probe_exe)
    copied = os.path.join(target, SOURCE_NAME)
    report.check("start-up copy: the target folder holds the source's bytes under its name",
                 file_bytes(copied) == SOURCE_BYTES,
                 f"target folder holds {sorted(os.listdir(target))!r}")
    report.check("start-up copy: the source is kept", file_bytes(source) == SOURCE_BYTES,
                 "the source is gone or changed")

    # Without a window manager Wine draws no frame: the X window is the client area, inside
    # the outer rectangle by the frame on three sides and the frame and caption on top.
    x, y, w, h = x_geometry(env, wid)
    frame, top = x - OUTER_LEFT, y - OUTER_TOP
    report.check(f"outer size {OUTER_WIDTH} x {COLLAPSED_HEIGHT} at {OUTER_LEFT},{OUTER_TOP}",
                 0 <= frame < top and w == OUTER_WIDTH - 2 * frame and
                 h == COLLAPSED_HEIGHT - top - frame,
                 f"client area at {x},{y}, {w} x {h}")
    lines = wine.probe(probe_exe, "window")
    window = next((line for line in lines if line["kind"] == "window"), None)
    report.check("the window reports the same outer rectangle",
                 window is not None and (window["left"], window["top"], window["width"],
                                         window["height"]) ==
                 (OUTER_LEFT, OUTER_TOP, OUTER_WIDTH, COLLAPSED_HEIGHT), f"{window!r}")
    controls = controls_by_name(lines)
    report.check("Auto Execute shows DONE after the start-up copy",
                 controls["Button4"] is not None and controls["Button4"]["text"] == "DONE",
                 f"{controls['Button4']!r}")
    report.check("the copy button shows the source", controls["Button1"] is not None and
                 controls["Button1"]["text"].endswith(SOURCE_NAME), f"{controls['Button1']!r}")
    hidden_ok = all(not controls[n]["visible"] for n in ("Panel1", "Panel2"))
    report.check("the panels below the collapsed window are hidden (no focus out of view)",
                 hidden_ok, f"{[(n, controls[n]['visible']) for n in ('Panel1', 'Panel2')]}")

    # A toggle: stored at once.
    time.sleep(0.3)  # the first paint
    click_centre(env, wid, table.in_window("Button6"))
    value = wait_for_value(ini, "Name", "Auto", "1", timeout_s=SETTING_TIMEOUT_S)
    report.check("Auto Name click stores [Name] Auto=1 at once", value == "1",
                 f"[Name] Auto is {value!r}")
    button6 = wait_for_control(wine, probe_exe, "Button6", lambda c: c["text"] == "Auto Name: On")
    report.check("Auto Name shows 'Auto Name: On'",
                 button6 is not None and button6["text"] == "Auto Name: On", f"{button6!r}")

    # "From": the open dialog, a typed name of a file that does not exist.
    choose_source(env, wid, first, table, TYPED_NAME)
    button1 = wait_for_control(wine, probe_exe, "Button1",
                               lambda c: c["text"].endswith(TYPED_NAME))
    report.check("a typed missing name becomes the source (in the executable's folder)",
                 button1 is not None and button1["text"].endswith(TYPED_NAME),
                 f"{button1!r}")

    # The copy button with that source: the information box, and nothing copied.
    before = sorted(os.listdir(target))
    click_centre(env, wid, table.in_window("Button1"))
    texts = press_box_ok(wine, probe_exe, "Information", report, "missing source")
    report.check("missing source: 'File to copy not found'", "File to copy not found" in texts,
                 f"box texts {texts!r}")
    # The box belonged to the window: once it has gone the window is active again, with the
    # keyboard on the copy button that was pressed.
    deadline = time.monotonic() + SETTING_TIMEOUT_S
    while True:
        lines = wine.probe(probe_exe, "window")
        window = next((line for line in lines if line["kind"] == "window"), {})
        button1 = controls_by_name(lines).get("Button1", {})
        if (window.get("foreground") and button1.get("focused")) or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    report.check("after the box the window is active, with the focus where it was",
                 window.get("foreground") and button1.get("focused"),
                 f"foreground {window.get('foreground')}, Button1 focused "
                 f"{button1.get('focused')}")
    report.check("missing source: nothing copied", sorted(os.listdir(target)) == before,
                 f"target folder holds {sorted(os.listdir(target))!r}")

    # A long copy: the progress box shows and the window keeps painting; Cancel stops the copy
    # and leaves nothing in the target folder. The source is sparse: large, but no disk.
    big = os.path.join(job, BIG_NAME)
    with open(big, "wb") as f:
        f.truncate(BIG_SIZE)
    choose_source(env, wid, first, table, BIG_NAME)
    wait_for_control(wine, probe_exe, "Button1", lambda c: c["text"].endswith(BIG_NAME))
    click_centre(env, wid, table.in_window("Button1"))
    box = wait_for_probe(wine, probe_exe, "progress")
    cancel = [line for line in box if line["kind"] == "control" and line["text"] == "Cancel"]
    report.check("long copy: a box with a Cancel button shows while it runs", len(cancel) == 1,
                 f"progress box {box!r}")
    if cancel:
        box_window = next(line for line in box if line["kind"] == "window")
        # Clicked where a person clicks: screen position, as the box has no X window id to us.
        xdotool(env, "mousemove", str(box_window["client_left"] + cancel[0]["left"] +
                                      cancel[0]["width"] // 2),
                str(box_window["client_top"] + cancel[0]["top"] + cancel[0]["height"] // 2),
                check=True)
        xdotool(env, "click", "1", check=True)
        gone = wait_for_probe(wine, probe_exe, "progress", present=False)
        report.check("long copy: Cancel closes the box", gone == [], "the box is still there")
        # The copy written so far goes once the copy has stopped.
        deadline = time.monotonic() + SETTING_TIMEOUT_S
        while sorted(os.listdir(target)) != before and time.monotonic() < deadline:
            time.sleep(0.1)
        report.check("long copy: nothing of the cancelled copy is left in the target folder",
                     sorted(os.listdir(target)) == before,
                     f"target folder holds {sorted(os.listdir(target))!r}")
    os.remove(big)

    # "To": the window grows and shows the folder chooser at the target folder.
    time.sleep(0.3)
    click_centre(env, wid, table.in_window("Button3"))
    dir_list = wait_for_control(wine, probe_exe, "Dir", lambda c: c["visible"] and c["items"])
    x, y, w, h = x_geometry(env, wid)
    report.check(f"'To' makes the window {EXPANDED_HEIGHT} high",
                 h == EXPANDED_HEIGHT - top - frame and w == OUTER_WIDTH - 2 * frame,
                 f"client area {w} x {h}")
    shot = os.path.join(logs, "expanded.png")
    if screenshot(env, shot, (x, y, w, h)):
        keep["shots"].append(shot)
    # Expanded, the window follows the control table: each control by its name, in its parent, at
    # its place, in the table's tab order, named for screen readers as the table says.
    lines = wine.probe(probe_exe, "window")
    controls = controls_by_name(lines)
    misplaced = []
    for name in table.names:
        c = controls.get(name)
        parent = table.rows[name]["parent"] or ""
        where = None if c is None else (c["left"], c["top"], c["width"], c["height"])
        wanted = table.place(name)
        if c is None or c["parent_name"] != parent or (
                where[:2] != wanted[:2] if table.sized_to_its_text(name) else where != wanted):
            misplaced.append(f"{name} in {c and c['parent_name']!r} at {where}")
    report.check("expanded: every control of the table in its parent, at its place and size",
                 not misplaced, "; ".join(misplaced))
    tab_stops = [line["control_name"] for line in lines if line["kind"] == "control" and
                 line["control_name"] in table.tab_order()]
    report.check("expanded: Tab goes round the controls in the table's order",
                 tab_stops == table.tab_order(), f"controls in order {tab_stops}")
    # As a screen reader hears them: the copy button described by the whole source, the target
    # label named by the whole target, which both show shortened.
    wanted = {name: table.accessible_name(name, c["text"]) for name, c in controls.items()}
    wanted["Label1"] = windows_path(target) + "\\"  # as the start-up copy left it
    misnamed = [f"{name} is {c['name']!r}, not {wanted[name]!r}"
                for name, c in controls.items() if c["name"] != wanted[name]]
    report.check("expanded: every control's accessible name", not misnamed, "; ".join(misnamed))
    button1 = controls.get("Button1")
    report.check("expanded: the copy button is described by the whole source",
                 button1 is not None and button1["description"] == windows_path(big),
                 f"{button1!r}")
    button3 = controls.get("Button3")
    report.check("expanded: 'To' is described by the target",
                 button3 is not None and button3["description"] == wanted["Label1"],
                 f"{button3!r}")
    button4 = controls.get("Button4")
    report.check("expanded: Auto Execute's DONE is its description",
                 button4 is not None and (button4["text"] != "DONE" or
                                          button4["description"] == "DONE"), f"{button4!r}")
    items = dir_list["items"] if dir_list else []
    report.check("the folder list shows the chain down to the target folder, then 'sub'",
                 items[-2:] == ["target folder", "sub"] and items[0] == "Z:\\",
                 f"items {items!r}")
    if "sub" in items:
        row = items.index("sub") - dir_list["top_index"]
        left, top_edge, _, _ = table.in_window("Dir")
        # Inside the list's sunken border, on the row's middle.
        click(env, wid, left + 30,
              top_edge + 2 + row * dir_list["item_height"] + dir_list["item_height"] // 2,
              repeat=2)
        dir_list = wait_for_control(wine, probe_exe, "Dir", lambda c: c["items"][-1:] == ["sub"])
        report.check("a double-click on 'sub' moves the chooser into it",
                     dir_list is not None and dir_list["items"][-2:] == ["target folder", "sub"]
                     and dir_list["selected"] == len(dir_list["items"]) - 1,
                     f"{dir_list!r}")

    # A double-click on the about text's sunken border collapses the window, as one inside it.
    memo = controls_by_name(wine.probe(probe_exe, "window")).get("Memo1")
    if memo is not None:
        panel = table.in_window(table.rows["Memo1"]["parent"])
        click(env, wid, panel[0] + memo["left"], panel[1] + memo["top"] + memo["height"] // 2,
              repeat=2)
        deadline = time.monotonic() + SETTING_TIMEOUT_S
        while x_geometry(env, wid)[3] != COLLAPSED_HEIGHT - top - frame and \
                time.monotonic() < deadline:
            time.sleep(0.1)
    report.check("a double-click on the about text's border collapses the window",
                 x_geometry(env, wid)[3] == COLLAPSED_HEIGHT - top - frame,
                 f"client area {x_geometry(env, wid)[2:]}")

    # By the keyboard: Enter, then Escape, on the about text folds the window as well.
    for key_name in ("Return", "Escape"):
        click_centre(env, wid, table.in_window("Button3"))
        wait_for_control(wine, probe_exe, "Memo1", lambda c: c["visible"])
        memo = controls_by_name(wine.probe(probe_exe, "window")).get("Memo1")
        if memo is not None:
            panel = table.in_window(table.rows["Memo1"]["parent"])
            click(env, wid, panel[0] + memo["left"] + memo["width"] // 2,
                  panel[1] + memo["top"] + memo["height"] // 2)
            xdotool(env, "windowfocus", "--sync", str(wid))
            xdotool(env, "key", key_name, check=True)
            deadline = time.monotonic() + SETTING_TIMEOUT_S
            while x_geometry(env, wid)[3] != COLLAPSED_HEIGHT - top - frame and \
                    time.monotonic() < deadline:
                time.sleep(0.1)
        report.check(f"{key_name} on the about text collapses the window",
                     x_geometry(env, wid)[3] == COLLAPSED_HEIGHT - top - frame,
                     f"client area {x_geometry(env, wid)[2:]}")

    # Closed as a window manager closes it: source and target saved.
    send_wm_delete(display_name, wid)
    code = wait_exit(first)
    report.check("WM_DELETE_WINDOW ends the program with exit status 0", code == 0,
                 "still running; killed" if code is None else f"exit status {code}")
    expect = {
        ("Files", "Source"): windows_path(big),  # the last one chosen, gone since
        ("Files", "Target"): windows_path(os.path.join(target, "sub")),
        ("Name", "Auto"): "1",
        ("Execution", "Immediate"): "1",
        ("Delete", "Auto"): "0",
    }
    for (section, key), wanted in expect.items():
        got = profile_value(ini, section, key)
        report.check(f"after close: [{section}] {key}={wanted}", got == wanted,
                     f"velmo.ini holds {got!r}")

    # --- Second start: the stored source is missing.
    second = keep["proc"] = wine.start([exe], "second-start", cwd=job)
    texts = press_box_ok(wine, probe_exe, "Information", report, "start-up with a missing source",
                         owner=None)
    report.check("start-up with a missing source: the box says so before the window shows",
                 "File to copy not found" in texts and find_window(env, TITLE) is None,
                 f"box texts {texts!r}")
    wid = wait_for_window(env, TITLE, second)
    button4 = controls_by_name(wine.probe(probe_exe, "window"))["Button4"]
    report.check("start-up with a missing source: Auto Execute does not show DONE",
                 button4 is not None and button4["text"] == "Auto Execute", f"{button4!r}")
    send_wm_delete(display_name, wid)
    code = wait_exit(second)
    report.check("start-up copy not made: exit status 1 after the close", code == 1,
                 "still running; killed" if code is None else f"exit status {code}")

    # --- Started on a desktop nobody sees: no window, no box; the exit status tells, and each
    # message is an event of the Application log, named after the job's velmo.ini.
    with open(ini, "rb") as f:
        stored = f.read()
    job_ini = windows_path(ini)
    code, events, errors = run_unseen(wine, run_unseen_exe, exe, job, "unseen-missing")
    report.check("unseen start, source missing: ends by itself with exit status 1", code == 1,
                 "still running; killed" if code is None else f"exit status {code}")
    missing = f"{job_ini}: File to copy not found: {windows_path(big)}"
    report.check("unseen start, source missing: an error event names the job and the source",
                 events == [("Error", missing)], f"events {events!r}")
    report.check("unseen start, source missing: the same on standard error, which Wine gives it",
                 errors == [f"tarnwick: {job_ini}: Error: File to copy not found: "
                            f"{windows_path(big)}"], f"standard error {errors!r}")
    # Wine's user may write the machine's registry, as an administrator's task may.
    registered = subprocess.run(
        ["wine", "reg", "query", EVENT_SOURCE_KEY, "/v", "EventMessageFile"], env=wine.env,
        capture_output=True, timeout=30).stdout.decode("utf-8", "replace")
    report.check("unseen start as an administrator: the event source names the program's "
                 "message table", windows_path(exe).lower() in registered.lower(),
                 f"reg query says {registered!r}")
    with open(source, "wb") as f:
        f.write(SOURCE_BYTES)
    with open(ini, "wb") as f:
        f.write(stored.replace(windows_path(big).encode(), windows_path(source).encode()))
    stored = file_bytes(ini)
    code, events, _ = run_unseen(wine, run_unseen_exe, exe, job, "unseen-copy")
    sub = os.path.join(target, "sub")
    made = sorted(os.listdir(sub))  # Auto Name is on: named after the date and time
    report.check("unseen start: the copy is made and the exit status is 0",
                 code == 0 and len(made) == 1 and made[0].endswith(".txt") and
                 file_bytes(os.path.join(sub, made[0])) == SOURCE_BYTES,
                 f"exit status {code}; the folder holds {made!r}")
    copied = f"{windows_path(source)} copied to {windows_path(os.path.join(sub, made[0]))}."
    report.check("unseen start: an information event records the copy",
                 events == [("Information", f"{job_ini}: {copied}")], f"events {events!r}")
    report.check("unseen start: no window showed", find_window(env, TITLE) is None,
                 "a window titled as the program's is on the screen")
    report.check("unseen start: velmo.ini left as it was", file_bytes(ini) == stored,
                 f"velmo.ini now holds {file_bytes(ini)!r}")

    # A move of a read-only source: copied, but the source stays, and the system says why.
    with open(ini, "wb") as f:
        f.write(stored.replace(b"[Delete]\r\nAuto=0", b"[Delete]\r\nAuto=1"))
    os.chmod(source, 0o444)
    code, events, _ = run_unseen(wine, run_unseen_exe, exe, job, "unseen-move")
    os.chmod(source, 0o644)
    moved = sorted(set(os.listdir(sub)) - set(made))
    kept = re.fullmatch(re.escape(f"{job_ini}: {windows_path(source)} could not be deleted.") +
                        r" \(.+\)", events[0][1] if events else "")
    report.check("unseen move of a read-only source: a warning event with the system's reason, "
                 "then the copy's; exit status 3", code == 3 and len(moved) == 1 and len(events) == 2 and
                 events[0][0] == "Warning" and kept is not None and events[1] ==
                 ("Information", f"{job_ini}: {windows_path(source)} copied to "
                                 f"{windows_path(os.path.join(sub, moved[0]))}."),
                 f"exit status {code}; new in the folder {moved!r}; events {events!r}")

    # A move from a read-only volume, where Wine takes the deletion and drops it as the file
    # closes: the source must be seen to stay.
    check_move_from_read_only_volume(wine, run_unseen_exe, exe, job, stored, source, sub, report)

    # --- Windows 10 and 11 frames, set in this prefix for the programs started from now on.
    check_thick_frames(wine, probe_exe, exe, job, target, report, keep)


def check_move_from_read_only_volume(wine, run_unseen_exe, exe, job, stored, source, sub,
                                     report):
    if os.geteuid() != 0:
        report.check("unseen move from a read-only volume (skipped: mounting needs root)", True,
                     "")
        return
    volume = os.path.join(job, "read-only-volume")
    os.makedirs(volume)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", volume]).returncode != 0:
        report.check("unseen move from a read-only volume: a tmpfs could be mounted", False, "")
        return
    try:
        on_volume = os.path.join(volume, "report.txt")
        with open(on_volume, "wb") as f:
            f.write(SOURCE_BYTES)
        subprocess.run(["mount", "-o", "remount,ro", volume], check=True)
        with open(os.path.join(job, "velmo.ini"), "wb") as f:
            f.write(stored.replace(b"[Delete]\r\nAuto=0", b"[Delete]\r\nAuto=1")
                    .replace(windows_path(source).encode(), windows_path(on_volume).encode()))
        before = set(os.listdir(sub))
        code, events, _ = run_unseen(wine, run_unseen_exe, exe, job, "unseen-move-read-only")
        moved = sorted(set(os.listdir(sub)) - before)
        kept = (f"{windows_path(os.path.join(job, 'velmo.ini'))}: {windows_path(on_volume)} "
                "could not be deleted. (")
        report.check("unseen move from a read-only volume: copied, the source stays, a warning "
                     "says why, exit status 3",
                     code == 3 and len(moved) == 1 and file_bytes(on_volume) == SOURCE_BYTES and
                     bool(events) and events[0][0] == "Warning" and events[0][1].startswith(kept),
                     f"exit status {code}; new in the folder {moved!r}; events {events!r}")
    finally:
        subprocess.run(["umount", volume])
        with open(os.path.join(job, "velmo.ini"), "wb") as f:
            f.write(stored)


def client_area(wine, probe_exe):
    """The window's outer rectangle and its client area's size, as the window reports them."""
    window = next((line for line in wine.probe(probe_exe, "window") if line["kind"] == "window"),
                  None)
    if window is None:
        return None, None
    return ((window["left"], window["top"], window["width"], window["height"]),
            (window["client_width"], window["client_height"]))


# What Wine prints of a ReportEventW call on its eventlog channel, by the event's type: the
# string as debugstr_w writes it.
EVENT_LINE = re.compile(r':(err|warn|trace):eventlog:ReportEventW L"(.*)"$')
EVENT_TYPES = {"err": "Error", "warn": "Warning", "trace": "Information"}
# Where Event Viewer looks up the file that holds a source's messages.
EVENT_SOURCE_KEY = r"HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\Tarnwick"
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\"}


def unescaped(text):
    return re.sub(r'\\(\\|"|n|r|t|[0-9a-f]{4})',
                  lambda m: ESCAPES.get(m[1]) or chr(int(m[1], 16)), text)


def run_unseen(wine, run_unseen_exe, exe, job, name):
    """Starts the program as a task that runs whether the user is logged on or not. Returns its
    exit status, its events as (type, text) and its lines on standard error."""
    proc = wine.start([run_unseen_exe, windows_path(exe)], name, cwd=job, debug="-all,+eventlog")
    code = wait_exit(proc, timeout_s=90)
    with open(os.path.join(wine.logs, f"{name}.log"), "rb") as f:
        lines = f.read().decode("utf-8", "replace").splitlines()
    events = [(EVENT_TYPES[m[1]], unescaped(m[2])) for m in map(EVENT_LINE.search, lines) if m]
    return code, events, [line for line in lines if line.startswith("tarnwick: ")]


def check_thick_frames(wine, probe_exe, exe, job, target, report, keep):
    """The frame of Windows 10 and 11 goes around the client area the classic frame leaves."""
    for name, value in THICK_FRAME_METRICS.items():
        subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop\WindowMetrics", "/v",
                        name, "/t", "REG_SZ", "/d", value, "/f"], env=wine.env, check=True,
                       capture_output=True, timeout=30)
    ini = os.path.join(job, "velmo.ini")
    with open(ini, "wb") as f:
        f.write(f"[Files]\r\nTarget={windows_path(target)}\r\n".encode())
    proc = keep["proc"] = wine.start([exe], "thick-frame", cwd=job)
    wid = wait_for_window(wine.env, TITLE, proc)
    outer, client = client_area(wine, probe_exe)
    report.info(f"thick frame: outer {outer}, client area {client}")
    report.check(f"thick frame: collapsed, the client area is {CLIENT_WIDTH} x {COLLAPSED_CLIENT}",
                 client == (CLIENT_WIDTH, COLLAPSED_CLIENT), f"client area {client}")
    report.check(f"thick frame: the outer rectangle starts at {OUTER_LEFT},{OUTER_TOP} and is "
                 f"larger than {OUTER_WIDTH} x {COLLAPSED_HEIGHT}",
                 outer is not None and outer[:2] == (OUTER_LEFT, OUTER_TOP) and
                 outer[2] > OUTER_WIDTH and outer[3] > COLLAPSED_HEIGHT, f"outer {outer}")

    time.sleep(0.3)  # the first paint
    table = keep["table"]
    click_centre(wine.env, wid, table.in_window("Button3"))
    wait_for_control(wine, probe_exe, "Dir", lambda c: c["visible"])
    outer, client = client_area(wine, probe_exe)
    report.check(f"thick frame: expanded, the client area is {CLIENT_WIDTH} x {EXPANDED_CLIENT}",
                 client == (CLIENT_WIDTH, EXPANDED_CLIENT), f"client area {client}")
    # The panels reach down to the client area as built, 2 pixels below the expanded one: the
    # link shows all but those 2 rows of its box, as on the classic frame.
    link = controls_by_name(wine.probe(probe_exe, "window"))["URLlabel"]
    shown = client[1] - table.in_window("Panel1")[1] - link["top"] if link and client else 0
    report.check("thick frame: expanded, the link shows",
                 link is not None and link["visible"] and
                 shown >= link["height"] - (AS_BUILT_CLIENT - EXPANDED_CLIENT),
                 f"{shown} rows of the link show; link {link!r}")
    shot = os.path.join(wine.logs, "thick-frame-expanded.png")
    if screenshot(wine.env, shot, x_geometry(wine.env, wid)):
        keep["shots"].append(shot)
    send_wm_delete(wine.env["DISPLAY"], wid)
    wait_exit(proc)

    # A stored target that has gone: the error box, then the window at its size as built.
    with open(ini, "wb") as f:
        f.write(f"[Files]\r\nTarget={windows_path(os.path.join(job, 'gone'))}\\\r\n".encode())
    proc = keep["proc"] = wine.start([exe], "thick-frame-failed-start", cwd=job)
    press_box_ok(wine, probe_exe, TITLE, report, "thick frame, failed start-up", owner=None)
    # The box has the window's title: the window is the one found once the box has gone.
    deadline = time.monotonic() + SETTING_TIMEOUT_S
    while wine.probe(probe_exe, "box", TITLE) and time.monotonic() < deadline:
        time.sleep(0.1)
    wid = wait_for_window(wine.env, TITLE, proc)
    outer, client = client_area(wine, probe_exe)
    report.check(f"thick frame: after a failed start-up the client area is {CLIENT_WIDTH} x "
                 f"{AS_BUILT_CLIENT} at {OUTER_LEFT},{OUTER_TOP}",
                 client == (CLIENT_WIDTH, AS_BUILT_CLIENT) and outer is not None and
                 outer[:2] == (OUTER_LEFT, OUTER_TOP), f"outer {outer}, client area {client}")
    send_wm_delete(wine.env["DISPLAY"], wid)
    code = wait_exit(proc)
    report.check("thick frame: the window closes", code == 0,
                 "still running; killed" if code is None else f"exit status {code}")


def run_under_wine(title, usage, run):
    """Runs `run(*paths, report, keep)` with the absolute paths the command line gives (as many
    as `usage` names), then stops the program, Wine and Xvfb it left in `keep`. Returns the exit
    status."""
    names = usage.split()
    if len(sys.argv) != len(names) + 1:
        print(f"usage: {sys.argv[0]} {usage}", file=sys.stderr)
        return 2
    keep = {"work": None, "xvfb": None, "wine": None, "proc": None, "shots": [], "table": None}

    def stop(_report):
        stop_process(keep["proc"])
        if keep["wine"] is not None:
            keep["wine"].stop()
        stop_process(keep["xvfb"])

    args = [os.path.abspath(arg) for arg in sys.argv[1:]]
    return run_checks(title, lambda report: run(*args, report, keep), keep, stop)


def main():
    return run_under_wine("window under Wine",
                          "TARNWICK_EXE WINDOW_PROBE_EXE RUN_UNSEEN_EXE PREFIX", run)


if __name__ == "__main__":
    sys.exit(main())
