#!/usr/bin/python3
"""The built tarnwick executable as a job scheduler and a packager meet it, with no display:
no library search path (a bogus Qt library in the folder it starts from, or beside it, is never
loaded), the command line (-h, --version, usage errors), one program serving a job named with
--settings, the journal's priority prefixes, and the desktop notification of a failed run,
against a stand-in notification service on a private session bus and with no bus at all.

Usage: dbus-run-session -- /usr/bin/python3 tests/e2e/run_scheduled_jobs.py <path-to-tarnwick>
Needs readelf (binutils), python3-dbus and python3-gi.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STAND_IN = os.path.join(HERE, "notification_stand_in.py")
APP_ID = "example.tw.tarnwick"
# The program waits at most a second for each answer of the notification service.
HUNG_SERVICE_RUN_S = 4.0
# A run with nothing to tell a notification to, or no bus to tell it on, does not wait.
NO_WAIT_RUN_S = 1.0

failures = 0


def check(name, ok, why=""):
    global failures
    if ok:
        print(f"PASS  {name}", flush=True)
    else:
        failures += 1
        print(f"FAIL  {name}: {why}", flush=True)
    return ok


def base_environment(work):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "JOURNAL_STREAM",
                        "XAUTHORITY")}
    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(XDG_RUNTIME_DIR=runtime, HOME=os.path.join(work, "home"),
               XDG_CONFIG_HOME=os.path.join(work, "config"))
    return env


def run(command, env, cwd=None, stderr_file=None, timeout=30):
    started = time.monotonic()
    result = subprocess.run(command, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                            capture_output=stderr_file is None,
                            stdout=subprocess.PIPE if stderr_file else None,
                            stderr=stderr_file, text=True, timeout=timeout)
    return result, time.monotonic() - started


def write_job(path, source, target, auto_execute=True, move=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"[Execution]\nImmediate={1 if auto_execute else 0}\n"
                f"[Delete]\nAuto={1 if move else 0}\n"
                f"[Files]\nSource={source}\nTarget={target}/\n")


def check_no_search_path(exe, work, env):
    dynamic = subprocess.run(["readelf", "-d", exe], capture_output=True, text=True).stdout
    check("the program carries no RPATH or RUNPATH",
          "RPATH" not in dynamic and "RUNPATH" not in dynamic,
          [line for line in dynamic.splitlines() if "PATH" in line])
    planted = os.path.join(work, "downloads")
    job = os.path.join(work, "planted-job")
    for folder in (planted, job):
        os.makedirs(folder)
        with open(os.path.join(folder, "libQt6Core.so.6"), "wb") as f:
            f.write(b"not a library\n")
    shutil.copy2(exe, job)
    for name, program in (("started from a folder holding", exe),
                          ("beside", os.path.join(job, "tarnwick"))):
        result, _ = run([program, "--version"], env, cwd=planted)
        check(f"runs with a bogus libQt6Core.so.6 {name} it",
              result.returncode == 0 and result.stdout.startswith("tarnwick "),
              f"status {result.returncode}: {result.stderr}")


def check_command_line(exe, env):
    help_text, _ = run([exe, "--help"], env)
    short, _ = run([exe, "-h"], env)
    check("-h is --help", short.returncode == 0 and short.stdout == help_text.stdout
          and "--settings FILE" in short.stdout, short.stdout[:200])
    version, _ = run([exe, "--version"], env)
    lines = version.stdout.splitlines()
    check("--version says the version, the copyright and the licence",
          version.returncode == 0 and lines[0].startswith("tarnwick ")
          and lines[1].startswith("Copyright (c) ") and "MIT" in version.stdout
          and "NO WARRANTY" in version.stdout, version.stdout)
    for arguments, named in ((["--bogus"], "unrecognized option '--bogus'"),
                             (["nightly"], "unexpected argument 'nightly'"),
                             (["--settings"], "option '--settings' requires a file name")):
        result, _ = run([exe, *arguments], env)
        check(f"{' '.join(arguments)}: a usage error",
              result.returncode == 2 and result.stdout == ""
              and result.stderr == f"tarnwick: {named}; try 'tarnwick --help' for more "
                                   "information\n",
              f"status {result.returncode}, stderr {result.stderr!r}")


def check_settings_option(exe, work, env):
    """One program (with a job of its own beside it) runs another job named on the command line,
    relative to the folder it starts in."""
    program_folder = os.path.join(work, "usr-bin")
    os.makedirs(program_folder)
    program = os.path.join(program_folder, "tarnwick")
    shutil.copy2(exe, program)
    own_target = os.path.join(work, "own-target")
    os.makedirs(own_target)
    write_job(os.path.join(program_folder, "velmo.ini"), os.path.join(work, "own.txt"),
              own_target)
    with open(os.path.join(program_folder, "velmo.ini"), "rb") as f:
        own_before = f.read()
    jobs = os.path.join(work, "jobs")
    source = os.path.join(work, "figures.txt")
    with open(source, "w") as f:
        f.write("figures\n")
    target = os.path.join(work, "nightly-target")
    os.makedirs(target)
    write_job(os.path.join(jobs, "nightly/velmo.ini"), source, target)
    result, _ = run([program, "--settings", "nightly/velmo.ini"], env, cwd=jobs)
    check("--settings with a relative file: the named job runs",
          result.returncode == 0 and result.stderr == ""
          and os.listdir(target) == ["figures.txt"], f"{result.returncode} {result.stderr!r}")
    with open(os.path.join(program_folder, "velmo.ini"), "rb") as f:
        check("--settings: the program's own job is left alone",
              f.read() == own_before and os.listdir(own_target) == [], os.listdir(own_target))
    named = os.path.join(jobs, "nightly/velmo.ini")
    result, _ = run([program, f"--settings={named}", "--help"], env)
    check("--help names the file --settings names",
          f"This run uses {named}, as --settings names it." in " ".join(result.stdout.split()),
          result.stdout[-300:])


def failing_job(work, name, source_name="missing.txt"):
    ini = os.path.join(work, "jobs", name, "velmo.ini")
    source = os.path.join(work, "jobs", name, source_name)
    target = os.path.join(work, "jobs", name, "out")
    os.makedirs(target, exist_ok=True)
    write_job(ini, source, target)
    return ini, source


def check_journal(exe, work, env):
    ini, source = failing_job(work, "journal")
    for journal in (True, False):
        path = os.path.join(work, f"stderr-{journal}")
        with open(path, "w") as stderr_file:
            identity = os.fstat(stderr_file.fileno())
            run_env = dict(env)
            if journal:
                run_env["JOURNAL_STREAM"] = f"{identity.st_dev}:{identity.st_ino}"
            for arguments in (["--settings", ini], ["--bogus"]):
                run([exe, *arguments], run_env, stderr_file=stderr_file)
        with open(path) as f:
            lines = f.read().splitlines()
        prefix = "<3>" if journal else ""
        check(f"{'journal' if journal else 'not the journal'}: lines start with {prefix!r}",
              len(lines) == 2 and lines[0].startswith(f"{prefix}tarnwick: {ini}: ")
              and lines[1].startswith(f"{prefix}tarnwick: unrecognized option"), lines)
    # The variable names another stream: standard error was handed on to a file.
    run_env = dict(env, JOURNAL_STREAM="1:1")
    result, _ = run([exe, "--settings", ini], run_env)
    check("JOURNAL_STREAM naming another stream: no prefix",
          result.stderr.startswith("tarnwick: "), result.stderr)


class StandIn:
    def __init__(self, work, *flags):
        self.calls = os.path.join(work, f"calls-{len(os.listdir(work))}.jsonl")
        open(self.calls, "w").close()
        self.process = subprocess.Popen(["/usr/bin/python3", STAND_IN, self.calls, *flags],
                                        stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            raise RuntimeError("the stand-in notification service did not start")

    def notified(self):
        with open(self.calls, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def check_kept_source_notification(exe, work, env):
    """A move whose source cannot be deleted (its folder is immutable) exits 3 and posts the
    warning that says so."""
    if os.geteuid() != 0:
        check("a move that keeps its source (skipped: chattr needs root)", True)
        return
    folder = os.path.join(work, "jobs/kept/src")
    os.makedirs(folder)
    source = os.path.join(folder, "report.txt")
    with open(source, "w") as f:
        f.write("kept\n")
    target = os.path.join(work, "jobs/kept/out")
    os.makedirs(target)
    ini = os.path.join(work, "jobs/kept/velmo.ini")
    write_job(ini, source, target, move=True)
    if subprocess.run(["chattr", "+i", folder]).returncode != 0:
        check("a move that keeps its source (skipped: no immutable folders here)", True)
        return
    stand_in = StandIn(work)
    try:
        result, _ = run([exe, "--settings", ini], env)
        calls = stand_in.notified()
        check("a move that keeps its source exits 3 and posts the warning",
              result.returncode == 3 and os.path.exists(source)
              and os.path.exists(os.path.join(target, "report.txt")) and len(calls) == 1
              and calls[0]["summary"] == "Tarnwick: kept"
              and calls[0]["body"].startswith(f"{source} could not be deleted. ("),
              f"status {result.returncode}, stderr {result.stderr!r}, {calls}")
    finally:
        stand_in.stop()
        subprocess.run(["chattr", "-i", folder])


def check_notifications(exe, work, env):
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        check("a private session bus (run under dbus-run-session)", False, "none")
        return
    name = "nightly-report"
    ini, source = failing_job(work, name, "R&D <1>.txt")
    done_ini = os.path.join(work, "jobs/done/velmo.ini")
    done_source = os.path.join(work, "done.txt")
    with open(done_source, "w") as f:
        f.write("done\n")
    os.makedirs(os.path.join(work, "jobs/done/out"))
    write_job(done_ini, done_source, os.path.join(work, "jobs/done/out"))
    idle_ini = os.path.join(work, "jobs/idle/velmo.ini")
    write_job(idle_ini, done_source, os.path.join(work, "jobs/done/out"), auto_execute=False)

    stand_in = StandIn(work, "--markup")
    try:
        result, _ = run([exe, "--settings", ini], env)
        check("a failed run exits 1 with its one line on standard error",
              result.returncode == 1 and len(result.stderr.splitlines()) == 1, result.stderr)
        calls = stand_in.notified()
        expected_body = f"File to copy not found: {source}".replace("&", "&amp;").replace(
            "<", "&lt;").replace(">", "&gt;")
        check("a failed run posts one notification naming the job and the message",
              len(calls) == 1 and calls[0]["summary"] == f"Tarnwick: {name}"
              and calls[0]["body"] == expected_body and calls[0]["app_name"] == "Tarnwick"
              and calls[0]["hints"].get("urgency") == 2
              and calls[0]["urgency_type"] == "Byte"
              and calls[0]["hints"].get("desktop-entry") == APP_ID, calls)
        for job, status in ((done_ini, 0), (idle_ini, 2)):
            result, took = run([exe, "--settings", job], env)
            check(f"a run that exits {status} posts nothing and does not wait",
                  result.returncode == status and len(stand_in.notified()) == 1
                  and took < NO_WAIT_RUN_S, f"status {result.returncode}, {took:.2f} s")
    finally:
        stand_in.stop()

    check_kept_source_notification(exe, work, env)

    stand_in = StandIn(work)
    try:
        run([exe, "--settings", ini], env)
        calls = stand_in.notified()
        check("a service without markup gets the message as it is",
              len(calls) == 1 and calls[0]["body"] == f"File to copy not found: {source}", calls)
    finally:
        stand_in.stop()

    stand_in = StandIn(work, "--hang")
    try:
        result, took = run([exe, "--settings", ini], env)
        check("a service that never answers holds the run up for a moment only",
              result.returncode == 1 and len(stand_in.notified()) == 1
              and took < HUNG_SERVICE_RUN_S, f"status {result.returncode}, {took:.2f} s")
    finally:
        stand_in.stop()

    result, took = run([exe, "--settings", ini], env)
    check("a bus without a notification service: no wait, and only the run's line",
          result.returncode == 1 and took < NO_WAIT_RUN_S
          and len(result.stderr.splitlines()) == 1, f"{result.returncode}, {took:.2f} s, "
                                                    f"{result.stderr!r}")

    # No session bus at all, as under cron: nothing set, no socket, and a display that is gone
    # (nothing may try to start a bus on it).
    no_bus = {k: v for k, v in env.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
    no_bus["DISPLAY"] = ":249"
    result, took = run([exe, "--settings", ini], no_bus)
    check("no session bus: the run ends at once with its status",
          result.returncode == 1 and took < NO_WAIT_RUN_S
          and result.stderr.startswith("tarnwick: "), f"{result.returncode}, {took:.2f} s, "
                                                      f"{result.stderr!r}")


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} <path-to-tarnwick>", file=sys.stderr)
        return 2
    exe = os.path.abspath(sys.argv[1])
    work = tempfile.mkdtemp(prefix="tarnwick-scheduled-")
    try:
        env = base_environment(work)
        check_no_search_path(exe, work, env)
        check_command_line(exe, env)
        check_settings_option(exe, work, env)
        check_journal(exe, work, env)
        check_notifications(exe, work, env)
    finally:
        if failures:
            print(f"      kept for inspection: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    print(f"scheduled jobs: {failures} check(s) failed" if failures else
          "scheduled jobs: all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
