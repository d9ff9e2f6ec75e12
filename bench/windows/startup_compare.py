#!/usr/bin/python3
"""tarnwick.exe against a bare Win32 window under Wine: start-up to a shown window, peak memory.

  bench/windows/startup_compare.py BUILD_WINDOWS_DIR [--runs N]

BUILD_WINDOWS_DIR is what scripts/build-windows.sh made: tarnwick.exe, bench/
tarnwick_bare_window.exe and the Wine prefix wine/. Both programs run in a copy of that prefix
with one persistent Wine server and one Notepad window open throughout, so neither pays Wine's
own start-up; on a private Xvfb. Each run is timed from the start of `wine PROGRAM` to the X
server's map of the program's window, then closed as a window manager closes it; its peak
resident memory (under Wine, the process's peak working set) comes from /usr/bin/time. The two
programs alternate run by run, so a busy neighbour slows both. Prints the sizes of the two
files, every run, the medians and their ratios.

Standard library plus python3-xlib; Xvfb, xdpyinfo, wine, wineserver and /usr/bin/time.
"""

import argparse
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

PROGRAMS = {
    "bare window": ("bench/tarnwick_bare_window.exe", "Bare Window"),
    "tarnwick.exe": ("tarnwick.exe", "Hollenby Tarnwick"),
}


def start_xvfb():
    for number in range(180, 200):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        proc = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", "1280x800x24", "-nolisten",
                                 "tcp", "-noreset"], stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        for _ in range(100):
            if proc.poll() is not None:
                break
            if subprocess.run(["xdpyinfo", "-display", f":{number}"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                return proc, f":{number}"
            time.sleep(0.1)
        proc.terminate()
        proc.wait()
    sys.exit("no free display from :180 up")


def window_name(window):
    try:
        name = window.get_wm_name()
        return name.decode() if isinstance(name, bytes) else name
    except Exception:  # the window may be gone already
        return None


def wait_for_map(d, title, proc, timeout_s=60.0):
    """The window mapped with `title`, waiting on the root window's structure events."""
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        while d.pending_events():
            event = d.next_event()
            if event.type == X.MapNotify and window_name(event.window) == title:
                return event.window
        if proc.poll() is not None:
            sys.exit(f"{title}: the program ended before its window showed")
        select.select([d.fileno()], [], [], 0.05)
    sys.exit(f"{title}: no window within {timeout_s:.0f} s")


def close(d, window):
    event = protocol.event.ClientMessage(
        window=window, client_type=d.intern_atom("WM_PROTOCOLS"),
        data=(32, [d.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)
    d.sync()


def run_once(d, env, job, exe, title):
    memory_file = os.path.join(job, "peak.txt")
    started = time.monotonic()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", memory_file, "wine", exe],
                            cwd=job, env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    window = wait_for_map(d, title, proc)
    shown_s = time.monotonic() - started
    time.sleep(0.3)  # let it settle (first paint) before it is asked to close
    close(d, window)
    proc.wait(timeout=60)
    with open(memory_file) as f:
        peak_kib = int(f.read().split()[-1])
    return shown_s, peak_kib


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()
    build = os.path.abspath(args.build)

    work = tempfile.mkdtemp(prefix="tarnwick-win-startup-", dir=os.environ.get(
        "TARNWICK_BENCH_DIR", "/var/tmp"))
    xvfb = None
    env = None
    helper = None
    try:
        prefix = os.path.join(work, "prefix")
        shutil.copytree(os.path.join(build, "wine"), prefix, symlinks=True)
        job = os.path.join(work, "job")
        os.mkdir(job)
        exes = {}
        for name, (path, _) in PROGRAMS.items():
            exes[name] = os.path.join(job, os.path.basename(path))
            shutil.copy2(os.path.join(build, path), exes[name])
            print(f"{name}: {os.path.getsize(exes[name]):,} bytes")

        xvfb, display_name = start_xvfb()
        env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", DISPLAY=display_name,
                   WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
        subprocess.run(["wineserver", "-p"], env=env, check=True)
        helper = subprocess.Popen(["wine", "notepad.exe"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        d = display.Display(display_name)
        d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        d.sync()
        wait_for_map(d, "Untitled - Notepad", helper)

        results = {name: [] for name in PROGRAMS}
        for name, (_, title) in PROGRAMS.items():  # one untimed run each: disk caches warm
            run_once(d, env, job, exes[name], title)
        for i in range(args.runs):
            order = list(PROGRAMS.items()) if i % 2 == 0 else list(reversed(PROGRAMS.items()))
            for name, (_, title) in order:
                shown_s, peak_kib = run_once(d, env, job, exes[name], title)
                results[name].append((shown_s, peak_kib))
                print(f"run {i + 1:2d} {name:13s} shown after {shown_s * 1000:6.0f} ms, "
                      f"peak {peak_kib / 1024:6.1f} MiB", flush=True)
        medians = {name: (statistics.median(r[0] for r in runs),
                          statistics.median(r[1] for r in runs)) for name, runs in results.items()}
        for name, (shown_s, peak_kib) in medians.items():
            print(f"median {name:13s} shown after {shown_s * 1000:6.0f} ms, peak "
                  f"{peak_kib / 1024:6.1f} MiB")
        bare, ours = medians["bare window"], medians["tarnwick.exe"]
        print(f"tarnwick.exe / bare window: time {ours[0] / bare[0]:.2f}x, "
              f"memory {ours[1] / bare[1]:.2f}x")
    finally:
        if helper is not None:
            helper.kill()
            helper.wait()
        if env is not None:
            subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
        if xvfb is not None:
            xvfb.terminate()  # lets it remove its lock and socket files
            try:
                xvfb.wait(timeout=5)
            except subprocess.TimeoutExpired:
                xvfb.kill()
                xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
