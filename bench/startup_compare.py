#!/usr/bin/python3
"""Start-up to a shown window and peak memory: the program's window against an empty one.

Times tarnwick_startup_window (the program's own start-up, ending once its window is on the
screen) against tarnwick_startup_bare (a Qt program showing one empty QWidget, ending the same
way) as whole processes with hyperfine, and their peak resident memory with /usr/bin/time. The
two alternate: hyperfine runs in short rounds that take turns going first, and the memory runs
alternate one by one, so a busy neighbour slows both. Prints the medians and their ratios.

  startup_compare.py BUILD_BENCH_DIR [--platform offscreen|xcb|both] [--rounds N] [--runs N]

Both executables are copied into a fresh folder under /var/tmp (or $TARNWICK_BENCH_DIR) with a
velmo.ini whose target is a folder there, as a copy job of the program would be set up; the
folder is removed at the end. For xcb the script starts its own Xvfb and stops it by its PID.
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PROGRAMS = ("tarnwick_startup_bare", "tarnwick_startup_window")
# The bare program with one line of text: what any window with text pays on top of the floor.
LABEL = "tarnwick_startup_bare --label"


def make_job_folder(build_bench):
    parent = os.environ.get("TARNWICK_BENCH_DIR", "/var/tmp")
    job = tempfile.mkdtemp(prefix="tarnwick-startup-", dir=parent)
    for program in PROGRAMS:
        shutil.copy2(os.path.join(build_bench, "bench", program), job)
    target = os.path.join(job, "target")
    os.mkdir(target)
    source = os.path.join(job, "source.txt")
    with open(source, "w") as f:
        f.write("source\n")
    with open(os.path.join(job, "velmo.ini"), "w") as f:
        f.write(f"[Files]\nSource={source}\nTarget={target}\n")
    runtime = os.path.join(job, "xdg-runtime")
    os.mkdir(runtime, 0o700)
    return job, runtime


def start_xvfb(display):
    server = subprocess.Popen(
        ["Xvfb", display, "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0:
            return server
        time.sleep(0.05)
    server.kill()
    sys.exit(f"Xvfb {display} did not answer")


def rotated(commands, turn):
    names = list(commands)
    start = turn % len(names)
    return names[start:] + names[:start]


def time_rounds(commands, env, rounds, runs):
    """Seconds per run of each command, from hyperfine rounds that rotate who goes first."""
    times = {name: [] for name in commands}
    with tempfile.TemporaryDirectory() as scratch:
        for round_number in range(rounds):
            order = rotated(commands, round_number)
            report = os.path.join(scratch, f"round{round_number}.json")
            arguments = ["hyperfine", "-N", "--style", "none", "--warmup", "1", "--runs",
                         str(runs), "--export-json", report]
            for name in order:
                arguments += ["--command-name", name, commands[name]]
            # hyperfine warns of outliers on every round; the spread is in the report.
            done = subprocess.run(arguments, env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
            if done.returncode != 0:
                sys.exit(f"hyperfine failed:\n{done.stderr}")
            with open(report) as f:
                for result in json.load(f)["results"]:
                    times[result["command"]] += result["times"]
    return times


def peak_memory(commands, env, runs):
    """Maximum resident set size in KiB per run of each command, runs alternating."""
    peaks = {name: [] for name in commands}
    with tempfile.TemporaryDirectory() as scratch:
        output = os.path.join(scratch, "time.txt")
        for run in range(runs):
            order = rotated(commands, run)
            for name in order:
                command = ["/usr/bin/time", "-o", output, "-f", "%M"] + commands[name].split()
                subprocess.run(command, env=env, check=True)
                with open(output) as f:
                    peaks[name].append(int(f.read().split()[-1]))
    return peaks


def report(platform, times, peaks):
    bare, window = PROGRAMS
    print(f"\n{platform}: {len(times[bare])} timed runs and {len(peaks[bare])} memory runs each")
    for name in (bare, LABEL, window):
        t = times[name]
        print(f"  {name:30} time median {statistics.median(t) * 1000:6.1f} ms "
              f"(best {min(t) * 1000:6.1f}, worst {max(t) * 1000:6.1f})   "
              f"peak memory median {statistics.median(peaks[name]) / 1024:5.1f} MiB "
              f"(least {min(peaks[name]) / 1024:5.1f}, most {max(peaks[name]) / 1024:5.1f})")
    time_ratio = statistics.median(times[window]) / statistics.median(times[bare])
    best_ratio = min(times[window]) / min(times[bare])
    memory_ratio = statistics.median(peaks[window]) / statistics.median(peaks[bare])
    print(f"  window over bare: time {time_ratio:.3f} (medians), {best_ratio:.3f} (best); "
          f"peak memory {memory_ratio:.3f} (medians)")
    time_ratio = statistics.median(times[window]) / statistics.median(times[LABEL])
    memory_ratio = statistics.median(peaks[window]) / statistics.median(peaks[LABEL])
    print(f"  window over bare with a label: time {time_ratio:.3f}, peak memory {memory_ratio:.3f} "
          f"(medians)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_bench", help="the build folder holding bench/")
    parser.add_argument("--platform", choices=("offscreen", "xcb", "both"), default="both")
    parser.add_argument("--rounds", type=int, default=10, help="hyperfine rounds")
    parser.add_argument("--runs", type=int, default=10, help="runs of each per round")
    parser.add_argument("--memory-runs", type=int, default=20, help="memory runs of each")
    parser.add_argument("--display", default=":97", help="the Xvfb display for xcb")
    args = parser.parse_args()

    needed = ["hyperfine"] + (["Xvfb", "xdpyinfo"] if args.platform != "offscreen" else [])
    missing = [tool for tool in needed if shutil.which(tool) is None]
    if missing or not os.path.exists("/usr/bin/time"):
        sys.exit("needs hyperfine, /usr/bin/time and for xcb Xvfb and xdpyinfo: "
                 "apt-get install -y hyperfine time xvfb x11-utils")

    job, runtime = make_job_folder(args.build_bench)
    try:
        ini = os.path.join(job, "velmo.ini")
        with open(ini) as f:
            ini_before = f.read()
        commands = {name: os.path.join(job, name) for name in PROGRAMS}
        commands[LABEL] = os.path.join(job, LABEL)
        platforms = ("offscreen", "xcb") if args.platform == "both" else (args.platform,)
        for platform in platforms:
            env = dict(os.environ, QT_QPA_PLATFORM=platform, XDG_RUNTIME_DIR=runtime)
            server = None
            if platform == "xcb":
                server = start_xvfb(args.display)
                env["DISPLAY"] = args.display
            try:
                times = time_rounds(commands, env, args.rounds, args.runs)
                peaks = peak_memory(commands, env, args.memory_runs)
            finally:
                if server is not None:
                    server.terminate()
                    server.wait()
            report(platform, times, peaks)
        with open(ini) as f:
            if f.read() != ini_before:
                print("warning: velmo.ini changed during the runs", file=sys.stderr)
    finally:
        shutil.rmtree(job, ignore_errors=True)


if __name__ == "__main__":
    main()
