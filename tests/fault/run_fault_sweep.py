#!/usr/bin/python3
"""Every file system call of a job fails in turn: a copy onto a new name, a replacement of an
earlier copy, a move, a move with Auto Name (the built tarnwick executable, unattended) and a
settings write (tarnwick_write_setting), on an ext4 image and on a bindfs view, which has no
unnamed temporary files. Each job runs once to count its calls through the fail_nth_call shim,
then once per call with that call failing (EIO, ENOSPC for writes), then once per read or write
with that call interrupted (EINTR), which must change nothing. After each run:

- exit status 0 only when the job fully happened, 3 only for a move whose copy is complete and
  whose source is intact, 1 otherwise; never 2, never a crash;
- the source intact unless a complete copy stands at the destination and the status is 0;
- the destination the old file or the new one, whole;
- nothing left behind: no temporary files, no second hard link, no stray names;
- a reason in parentheses on standard error for every status but 0, the system's words for the
  failed call's error where the failure shows, and never "File to copy not found" (the source
  is there);
- "could not be copied." only where the destination is as it was, "could not be deleted." only
  where the source is intact;
- a settings file holding the old text or the new, whole; the new after status 0.

Then, on an sshfs share from an sshd of its own on 127.0.0.1: unattended moves from the share
and onto it (exit status 0, the source gone), and a move from the share during which another
client saves into the source on the server's side (exit status 3, the edit kept).

Every failure is listed, with the call that failed, before the script ends.

Usage: run_fault_sweep.py --tarnwick PATH --settings-writer PATH --shim PATH
                          [--scenario NAME ...] [--fs ext4|bindfs|sshfs ...] [--keep] [--calls]
Needs root (it mounts); exits 77 (skipped) without it.
"""

import argparse
import collections
import ctypes
import errno
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
SSHD = "/usr/sbin/sshd"  # it must be started by its full path
RUN_TIMEOUT_S = 30
FUSE_SETTLE_S = 2.0

# Three blocks of the copy's 2048 and a tail; the earlier copy a different, shorter text.
NEW = bytes((i * 7 + i // 251) % 256 for i in range(5000))
OLD = b"last night's copy\n" * 100

SETTINGS_OLD = (b"[Execution]\nImmediate=1\n[Files]\nSource=/srv/reports/report.txt\n"
                b"Target=/srv/backup/\n[Name]\nAuto=0\n[Delete]\nAuto=0\n")

ERRORS = {"EIO": errno.EIO, "ENOSPC": errno.ENOSPC, "EINVAL": errno.EINVAL}
READS_AND_WRITES = {"read", "pread", "pread64", "readv", "write", "pwrite", "pwrite64", "writev"}
TEMPORARY = re.compile(r"\.tarnwick-[0-9A-Za-z]{6}")
PLACING = {"link", "linkat", "rename", "renameat", "renameat2"}
FLUSHES = {"fsync", "fdatasync"}


def unflushed(counted, folder):
    """What of a write into `folder` (relative, with its "/") was not flushed, by the calls a run
    without a fault made: the file's data before it took its name, then the folder's entry."""
    calls = [(name, what) for thread, _, name, what in counted if thread == 0]
    placed = [i for i, (name, what) in enumerate(calls)
              if name in PLACING and what.split("->")[-1].startswith(folder) and
              not TEMPORARY.search(what.split("->")[-1])]
    if not placed:
        return [f"nothing took a name in {folder}"]
    problems = []
    if not any(name in FLUSHES and what.startswith(folder) and what != folder
               for name, what in calls[:placed[-1]]):
        problems.append("the new file's data was not flushed before it took its name")
    if not any(name in FLUSHES and what == folder for name, what in calls[placed[-1] + 1:]):
        problems.append(f"the folder {folder} was not flushed after the new file took its name")
    return problems



class Skip(Exception):
    pass


def run_quiet(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        raise Skip(f"{' '.join(command)} failed: {done.stdout.strip()}")


class Mount:
    """An ext4 image or a bindfs view of a folder, mounted in `work`."""

    def __init__(self, kind, work):
        self.kind = kind
        self.folder = os.path.join(work, f"{kind}-mounted")
        self.mounted = False
        os.makedirs(self.folder)
        if kind == "ext4":
            image = os.path.join(work, "ext4.img")
            run_quiet(["truncate", "-s", "64M", image])
            run_quiet(["mkfs.ext4", "-q", "-F", image])
            run_quiet(["mount", "-o", "loop", image, self.folder])
        else:
            real = os.path.join(work, "bindfs-real")
            os.makedirs(real)
            run_quiet(["bindfs", "-o", "allow_other", real, self.folder])
        self.mounted = True

    def takes_unnamed_files(self):
        try:
            fd = os.open(self.folder, os.O_TMPFILE | os.O_RDWR, 0o600)
        except OSError as e:
            return False, e.strerror
        os.close(fd)
        return True, ""

    def unmount(self):
        if not self.mounted:
            return
        if self.kind == "bindfs":
            done = subprocess.run(["fusermount", "-u", self.folder], capture_output=True)
            if done.returncode != 0:
                subprocess.run(["fusermount", "-u", "-z", self.folder], capture_output=True)
        else:
            done = subprocess.run(["umount", self.folder], capture_output=True)
            if done.returncode != 0:
                subprocess.run(["umount", "-l", self.folder], capture_output=True)
        self.mounted = False


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def describe(content, old=OLD, new=NEW):
    if content is None:
        return "nothing"
    if content == new:
        return "the new file"
    if content == old:
        return "the old file"
    return f"{len(content)} bytes that are neither the old file nor the new"


class Scenario:
    """A job: its files in the fault folder, the command that runs it, and what may come of it."""

    def __init__(self, name, move=False, auto_name=False, existing=False, src="src", out="out"):
        self.name = name
        self.move = move
        self.auto_name = auto_name
        self.existing = existing
        self.src = src  # the folders in the fault folder
        self.out_folder = out
        self.names_by_time = set()  # the Auto Names the runs gave, which differ from run to run

    def prepare(self, fault_dir, job, tarnwick):
        for sub in (self.src, self.out_folder):
            shutil.rmtree(os.path.join(fault_dir, sub), ignore_errors=True)
            os.makedirs(os.path.join(fault_dir, sub))
        self.source = os.path.join(fault_dir, self.src, "report.txt")
        self.out = os.path.join(fault_dir, self.out_folder)
        with open(self.source, "wb") as f:
            f.write(NEW)
        if self.existing:
            with open(os.path.join(self.out, "report.txt"), "wb") as f:
                f.write(OLD)
        with open(os.path.join(job, "velmo.ini"), "w") as f:
            f.write(f"[Execution]\nImmediate=1\n[Files]\nSource={self.source}\n"
                    f"Target={self.out}/\n[Delete]\nAuto={int(self.move)}\n"
                    f"[Name]\nAuto={int(self.auto_name)}\n")
        return [os.path.join(job, "tarnwick")]

    def check(self, status, stderr, settle):
        """What is wrong after a run, as sentences."""
        problems = []
        src_names = settle(os.path.dirname(self.source))
        out_names = settle(self.out)
        source = read_bytes(self.source)
        copies = [n for n in out_names if not n.startswith(".")]
        if self.auto_name:
            self.names_by_time.update(copies)
        if self.auto_name:
            destination = (read_bytes(os.path.join(self.out, copies[0]))
                           if len(copies) == 1 else None)
        else:
            destination = read_bytes(os.path.join(self.out, "report.txt"))
        copied = destination == NEW
        source_intact = source == NEW

        if status not in (0, 1, 3):
            problems.append(f"exit status {status}"
                            + (" (a crash)" if status < 0 or status >= 128 else ""))
        if status == 0 and not copied:
            problems.append(f"exit status 0, but the destination holds {describe(destination)}")
        if status == 0 and self.move and source is not None:
            problems.append("exit status 0, but the moved source is still there"
                            + ("" if source_intact else " (changed)"))
        if status == 0 and not self.move and not source_intact:
            problems.append("exit status 0, but the source is not intact")
        if "could not be copied." in stderr and destination != (OLD if self.existing else None):
            problems.append(f"says \"could not be copied.\", but the destination holds "
                            f"{describe(destination)}")
        if "could not be deleted." in stderr and not source_intact:
            problems.append("says \"could not be deleted.\", but the source is "
                            + ("gone" if source is None else "changed"))
        if status == 3 and not self.move:
            problems.append("exit status 3 for a copy, which keeps its source anyway")
        if status == 3 and not (copied and source_intact):
            problems.append(f"exit status 3, but the destination holds {describe(destination)} "
                            f"and the source {'is intact' if source_intact else 'is not'}")
        if not (status == 0 and copied) and not source_intact:
            problems.append(f"the source is {'gone' if source is None else 'changed'} without "
                            f"a completed copy (exit status {status}, destination: "
                            f"{describe(destination)})")
        allowed = (None, OLD, NEW) if self.existing else (None, NEW)
        if destination not in allowed:
            problems.append(f"the destination holds {describe(destination)}")

        expected_out = {"report.txt"} if not self.auto_name else set(copies[:1])
        stray = sorted(set(src_names) - {"report.txt"}) + sorted(set(out_names) - expected_out)
        if self.auto_name and len(copies) > 1:
            problems.append(f"{len(copies)} copies in the output folder: {sorted(copies)}")
        if stray:
            problems.append("left behind: " + ", ".join(stray))
        for folder, names in ((os.path.dirname(self.source), src_names), (self.out, out_names)):
            for name in names:
                try:
                    links = os.lstat(os.path.join(folder, name)).st_nlink
                except FileNotFoundError:
                    continue
                if links != 1:
                    problems.append(f"{os.path.basename(folder)}/{name} has {links} hard links")
        problems += check_stderr(status, stderr)
        return problems


class EditedOnServer(Scenario):
    """A move from an sshfs share during which another client saves into the source: "EDITED"
    is written over its start on the server's side between two blocks of the copy. The copy is
    complete, but the source must stay, and the run must say so with exit status 3."""

    def __init__(self, name, server_source, **folders):
        super().__init__(name, move=True, **folders)
        self.server_source = server_source

    def check(self, status, stderr, settle):
        problems = []
        edited = b"EDITED" + NEW[6:]
        src_names = settle(os.path.dirname(self.source))
        out_names = settle(self.out)
        source = read_bytes(self.server_source)  # the share's own view may be out of date
        destination = read_bytes(os.path.join(self.out, "report.txt"))
        if status != 3:
            problems.append(f"exit status {status}, not 3 (the copy completed, but the source "
                            "was kept)")
        if source is None:
            problems.append("the source, edited on the server during the copy, was deleted: "
                            "the edit is lost")
        elif source != edited:
            problems.append(f"the source on the server holds {len(source)} bytes that are not "
                            "the edited file")
        if destination != NEW:
            problems.append(f"the destination holds {describe(destination)}, not the copy made "
                            "before the edit")
        if "could not be deleted." not in stderr:
            problems.append("no \"could not be deleted.\" warning")
        stray = sorted(set(src_names) - {"report.txt"}) + sorted(set(out_names) - {"report.txt"})
        if stray:
            problems.append("left behind: " + ", ".join(stray))
        problems += check_stderr(status, stderr)
        return problems


class SettingsScenario:
    name = "settings"
    move = False
    names_by_time = ()

    def __init__(self, writer):
        self.writer = writer
        self.new = None  # the text a write without a fault leaves

    def prepare(self, fault_dir, job, tarnwick):
        self.folder = os.path.join(fault_dir, "job")
        shutil.rmtree(self.folder, ignore_errors=True)
        os.mkdir(self.folder)
        self.path = os.path.join(self.folder, "velmo.ini")
        with open(self.path, "wb") as f:
            f.write(SETTINGS_OLD)
        return [self.writer, self.path, "Name", "Auto", "1"]

    def check(self, status, stderr, settle):
        problems = []
        names = settle(self.folder)
        content = read_bytes(self.path)
        new = self.new if self.new is not None else content
        if status not in (0, 1):
            problems.append(f"exit status {status}"
                            + (" (a crash)" if status < 0 or status >= 128 else "")
                            + (" (not a SettingsWriteError)" if status == 4 else ""))
        if status == 0 and content != new:
            problems.append("exit status 0, but the file holds "
                            + describe(content, SETTINGS_OLD, new))
        if content not in (SETTINGS_OLD, new):
            problems.append("the settings file holds " + describe(content, SETTINGS_OLD, new))
        stray = sorted(set(names) - {"velmo.ini"})
        if stray:
            problems.append("left behind: " + ", ".join(stray))
        if content is not None and os.lstat(self.path).st_nlink != 1:
            problems.append(f"velmo.ini has {os.lstat(self.path).st_nlink} hard links")
        problems += check_stderr(status, stderr)
        return problems


def check_stderr(status, stderr):
    problems = []
    lines = stderr.splitlines()
    if "File to copy not found" in stderr:
        problems.append("says the source is missing")
    if status == 0 and stderr:
        problems.append("exit status 0 with a message on standard error")
    if status != 0 and not any(re.match(r"^tarnwick: .*\(.+\)$", line) for line in lines):
        problems.append("no reason in parentheses on standard error")
    return problems


class Sweep:
    def __init__(self, args, work):
        self.args = args
        self.work = work
        self.job = os.path.join(work, "job")  # outside every fault folder
        os.makedirs(self.job)
        shutil.copy2(args.tarnwick, os.path.join(self.job, "tarnwick"))
        self.log = os.path.join(work, "calls.log")
        self.env = {k: v for k, v in os.environ.items()
                    if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LD_PRELOAD")}
        self.failures = collections.OrderedDict()  # "scenario on fs" -> [lines]
        self.runs = 0

    def run(self, scenario, fault_dir, fs, nth=None, mode="fail", **more_env):
        """Runs the job once; its status, standard error, the calls logged, and the checks."""
        command = scenario.prepare(fault_dir, self.job, self.args.tarnwick)
        if os.path.exists(self.log):
            os.unlink(self.log)
        env = dict(self.env, LD_PRELOAD=self.args.shim, FAULT_DIR=fault_dir, FAULT_LOG=self.log,
                   FAULT_MODE=mode, FAULT_NTH=nth or "0", **more_env)
        self.runs += 1
        try:
            done = subprocess.run(command, cwd=self.job, env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=RUN_TIMEOUT_S)
            status, stderr = done.returncode, done.stderr.decode("utf-8", "replace")
        except subprocess.TimeoutExpired:
            status, stderr = "timeout", ""
        calls = []
        if os.path.exists(self.log):
            with open(self.log, encoding="utf-8", errors="replace") as f:
                calls = [line.rstrip("\n").split(" ", 3) for line in f]
        settle = settled_names if fs in ("bindfs", "sshfs") else lambda f: sorted(os.listdir(f))
        if status == "timeout":
            return status, stderr, calls, [f"did not end within {RUN_TIMEOUT_S} s"]
        return status, stderr, calls, scenario.check(status, stderr, settle)

    def fail(self, group, text, problems=(), stderr=""):
        lines = [text] + [f"  - {p}" for p in problems]
        if stderr:
            lines.append(f"  stderr: {stderr}")
        self.failures.setdefault(group, []).append(lines)
        print(f"FAIL  {group}: " + "\n      ".join(lines), flush=True)

    def shown(self, text, scenario, fault_dir):
        """`text` with the names that differ from run to run (the test's own folders, temporary
        names, names after the date and time) in a form that does not."""
        text = TEMPORARY.sub(".tarnwick-*", text.strip())
        text = text.replace(fault_dir, "<fs>").replace(self.job, "<job>")
        for name in sorted(scenario.names_by_time, key=len, reverse=True):
            text = text.replace(name, "<date and time>.txt")
        return text

    def sweep(self, scenario, fault_dir, fs):
        group = f"{scenario.name} on {fs}"
        status, stderr, calls, problems = self.run(scenario, fault_dir, fs)
        if status != 0 or problems:
            self.fail(group, f"without a fault: exit status {status}", problems,
                      self.shown(stderr, scenario, fault_dir))
            return
        if isinstance(scenario, SettingsScenario):
            scenario.new = read_bytes(scenario.path)
        # Calls are numbered per thread: "17" in the main thread, "1:3" in the next one.
        counted = sorted((int(c[0]), int(c[1]), c[2], c[3] if len(c) > 3 else "") for c in calls)
        threads = collections.Counter(t for t, _, _, _ in counted)
        print(f"      {group}: {len(counted)} calls"
              + (f" ({', '.join(f'thread {t}: {n}' for t, n in sorted(threads.items()))})"
                 if len(threads) > 1 else ""), flush=True)
        # Done means on the disk: a power cut after the run must not leave an empty name.
        written = "job/" if isinstance(scenario, SettingsScenario) else scenario.out_folder + "/"
        flush_problems = unflushed(counted, written)
        if flush_problems:
            self.fail(group, "without a fault, the run ended before its file was on the disk:",
                      flush_problems)
        if self.args.calls:
            for thread, call, name, what in counted:
                print(f"        {thread}:{call} {name} {self.shown(what, scenario, fault_dir)}")
        for mode in ("fail", "eintr"):
            for thread, call, name, what in counted:
                if mode == "eintr" and name not in READS_AND_WRITES:
                    continue
                nth = f"{thread}:{call}"
                label = (f"call {call}" if thread == 0 else f"call {call} of thread {thread}")
                label += f" ({name} {self.shown(what, scenario, fault_dir)})"
                status, stderr, got, problems = self.run(scenario, fault_dir, fs, nth, mode)
                hit = [c for c in got if c[0] == str(thread) and c[1] == str(call)]
                if not hit or (len(hit[0]) > 2 and hit[0][2] != name):
                    self.fail(group, f"{label}: the run took another course before this call "
                                     f"(it made {hit[0][2] if hit else 'no such call'})")
                    continue
                injected = "interrupted (EINTR)" if mode == "eintr" else (
                    "failed with " + hit[0][3].rsplit(" FAILED ", 1)[-1]
                    if " FAILED " in hit[0][3] else "failed")
                if mode == "eintr" and status != 0:
                    problems.insert(0, f"exit status {status} after an interrupted call, which "
                                       "is to be retried")
                # Where the failure shows, its reason is the system's: "(Input/output error)".
                error = hit[0][3].rsplit(" FAILED ", 1)[-1] if " FAILED " in hit[0][3] else ""
                if (mode == "fail" and error in ERRORS and (status != 0 or stderr)
                        and os.strerror(ERRORS[error]) not in stderr):
                    problems.append(f"the reason given is not the failed call's "
                                    f"({os.strerror(ERRORS[error])})")
                if problems:
                    self.fail(group, f"{label} {injected}, exit status {status}:",
                              [self.shown(p, scenario, fault_dir)
                               for p in dict.fromkeys(problems)],
                              self.shown(stderr, scenario, fault_dir))


    def sshfs_moves(self, fault_dir, server):
        """Unattended moves from an sshfs share and onto one, and from one while the source is
        edited on the server's side."""
        group = "moves on sshfs"
        moves = [Scenario("move from the share", move=True, src="share/src", out="local/out"),
                 Scenario("move onto the share", move=True, src="local/src", out="share/out")]
        calls_from_share = []
        for scenario in moves:
            status, stderr, calls, problems = self.run(scenario, fault_dir, "sshfs")
            calls_from_share = calls_from_share or calls
            if problems:
                self.fail(group, f"{scenario.name}, exit status {status}:", problems,
                          self.shown(stderr, scenario, fault_dir))
        edited = EditedOnServer("move from the share, edited on the server",
                                os.path.join(server, "src", "report.txt"),
                                src="share/src", out="local/out")
        writes = [c for c in calls_from_share if c[0] == "0" and c[2] == "write"]
        if len(writes) < 2:
            self.fail(group, f"{edited.name}: the move from the share wrote its copy in "
                             f"{len(writes)} call(s), where a block of the copy is to be edited")
            return
        # Before the second block is written: the first is copied, the edit falls into it.
        status, stderr, calls, problems = self.run(edited, fault_dir, "sshfs", f"0:{writes[1][1]}",
                                                   "edit", FAULT_EDIT_FILE=edited.server_source)
        if not any(c[0] == "0" and c[1] == writes[1][1] and "EDITED-BEFORE" in c[-1]
                   for c in calls):
            problems.insert(0, "the source was not edited on the server during the run")
        if problems:
            self.fail(group, f"{edited.name}, exit status {status}:", problems,
                      self.shown(stderr, edited, fault_dir))


def settled_names(folder):
    """The names in a FUSE folder once FUSE has removed the files it hid while they were open
    (it hears of the last close a moment after the program ended)."""
    deadline = time.monotonic() + FUSE_SETTLE_S
    names = sorted(os.listdir(folder))
    while any(n.startswith(".fuse_hidden") for n in names) and time.monotonic() < deadline:
        time.sleep(0.01)
        names = sorted(os.listdir(folder))
    return names


class SshfsShare:
    """An sshfs share mounted on `folder`, served by an sshd of our own that listens on
    127.0.0.1 only, with keys made here; the server's side of it is `server`."""

    def __init__(self, work, folder):
        self.folder = folder
        self.server = os.path.join(work, "sshfs-server")
        self.sshd = None
        self.mounted = False
        if not os.access(SSHD, os.X_OK):
            raise Skip(f"{SSHD}: not installed")
        keys = os.path.join(work, "sshd")
        for path in (keys, self.server, folder):
            os.makedirs(path)
        for key in ("host", "user"):
            run_quiet(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f",
                       os.path.join(keys, key)])
        os.makedirs("/run/sshd", exist_ok=True)  # its privilege separation folder
        config = os.path.join(keys, "sshd_config")
        log = os.path.join(keys, "sshd.log")
        port = None
        # Another program may take the free port before sshd does: then another one.
        for _ in range(5):
            port = free_loopback_port()
            with open(config, "w") as f:
                f.write(f"Port {port}\nListenAddress 127.0.0.1\nHostKey {keys}/host\n"
                        f"AuthorizedKeysFile {keys}/user.pub\nPidFile {keys}/sshd.pid\n"
                        "UsePAM no\nStrictModes no\nPasswordAuthentication no\n"
                        "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n"
                        "AllowTcpForwarding no\nX11Forwarding no\n"
                        "Subsystem sftp internal-sftp\n")
            self.sshd = subprocess.Popen([SSHD, "-D", "-f", config, "-E", log],
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
            deadline = time.monotonic() + 10
            while self.sshd.poll() is None and time.monotonic() < deadline:
                if listening(port):
                    break
                time.sleep(0.02)
            if self.sshd.poll() is None and listening(port):
                break
            self.stop_sshd()
        if self.sshd is None:
            with open(log, errors="replace") as f:
                raise Skip(f"sshd did not start: {f.read().strip()}")
        user = pwd.getpwuid(os.geteuid()).pw_name
        try:
            run_quiet(["sshfs", "-o", f"IdentityFile={keys}/user,StrictHostKeyChecking=no,"
                       f"UserKnownHostsFile=/dev/null,BatchMode=yes,LogLevel=ERROR,port={port}",
                       f"{user}@127.0.0.1:{self.server}", folder])
        except BaseException:
            self.stop_sshd()
            raise
        self.mounted = True

    def stop_sshd(self):
        if self.sshd is not None:
            self.sshd.terminate()
            self.sshd.wait()
            self.sshd = None

    def unmount(self):
        if self.mounted:
            if subprocess.run(["fusermount", "-u", self.folder], capture_output=True).returncode:
                subprocess.run(["fusermount", "-u", "-z", self.folder], capture_output=True)
            self.mounted = False
        self.stop_sshd()


def free_loopback_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def listening(port):
    with socket.socket() as s:
        return s.connect_ex(("127.0.0.1", port)) == 0


def die_with_parent():
    # The sshd must not outlive us if we are killed outright (a CTest timeout).
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tarnwick", required=True)
    parser.add_argument("--settings-writer", required=True)
    parser.add_argument("--shim", required=True)
    parser.add_argument("--scenario", action="append")
    parser.add_argument("--fs", action="append", choices=["ext4", "bindfs", "sshfs"])
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--calls", action="store_true", help="list each job's calls")
    args = parser.parse_args()
    args.tarnwick = os.path.abspath(args.tarnwick)
    args.shim = os.path.abspath(args.shim)
    args.settings_writer = os.path.abspath(args.settings_writer)
    if os.geteuid() != 0:
        print("SKIP  mounting a file system needs root")
        return SKIPPED

    scenarios = [Scenario("copy"), Scenario("replace", existing=True),
                 Scenario("move", move=True), Scenario("move-auto-name", move=True, auto_name=True),
                 SettingsScenario(args.settings_writer)]
    if args.scenario:
        scenarios = [s for s in scenarios if s.name in args.scenario]
    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="tarnwick-fault-")
    sweep = Sweep(args, work)
    mounts = []
    try:
        for fs in args.fs or ["ext4", "bindfs", "sshfs"]:
            if fs == "sshfs":
                fault_dir = os.path.join(work, "sshfs-job")
                try:
                    share = SshfsShare(work, os.path.join(fault_dir, "share"))
                except Skip as e:
                    print(f"SKIP  moves on sshfs: {e}")
                    continue
                mounts.append(share)
                sweep.sshfs_moves(fault_dir, share.server)
                continue
            mount = Mount(fs, work)
            mounts.append(mount)
            unnamed, why = mount.takes_unnamed_files()
            print(f"      {fs}: unnamed temporary files (O_TMPFILE) "
                  + ("taken" if unnamed else f"refused: {why}"), flush=True)
            if fs == "bindfs" and unnamed:
                sweep.fail("set-up", "the bindfs view takes O_TMPFILE: the named temporary "
                                     "file's path goes untried")
            for scenario in scenarios:
                sweep.sweep(scenario, mount.folder, fs)
    except Skip as e:
        print(f"SKIP  {e}")
        return SKIPPED
    finally:
        for mount in mounts:
            mount.unmount()
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    elapsed = time.monotonic() - started
    if sweep.failures:
        print("\nFailures, by job and file system:")
        for group, runs in sweep.failures.items():
            print(f"\n{group}: {len(runs)} run(s) failed")
            for lines in runs:
                print("\n".join(f"  {line}" for line in lines))
        print(f"\nfault sweep: {sum(len(v) for v in sweep.failures.values())} run(s) failed of "
              f"{sweep.runs} ({elapsed:.1f} s)")
        return 1
    print(f"fault sweep: all checks passed in {sweep.runs} runs ({elapsed:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
