"""Runs one game build for a while and reports what it cost: CPU time and wall time, frames
drawn, and (under strace) the writes it made. Used by shooter.sh."""
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SCORE_LABEL = b"\xc4\xe3\xb5\xc4\xb5\xc3\xb7\xd6:"  # one per frame
HOME = b"\x1b[1;1H"  # one per frame on a terminal


def collect(pid, limit=10):
    """The resource usage of child `pid` once it has ended; past `limit` seconds it is killed."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        done, _, usage = os.wait4(pid, os.WNOHANG)
        if done == pid:
            return usage
        time.sleep(0.01)
    os.kill(pid, signal.SIGKILL)
    return os.wait4(pid, 0)[2]


def cpu(program, seconds, scratch):
    """CPU seconds, wall seconds and frames of a run with output to a file, input at its end."""
    out_path = os.path.join(scratch, "cpu.out")
    with open(out_path, "wb") as out, open(os.devnull, "rb") as devnull:
        start = time.monotonic()
        child = subprocess.Popen([program], stdin=devnull, stdout=out)
        try:
            time.sleep(seconds)
        finally:
            child.send_signal(signal.SIGTERM)
            usage = collect(child.pid)
        wall = time.monotonic() - start
    with open(out_path, "rb") as f:
        frames = f.read().count(SCORE_LABEL)
    return usage.ru_utime + usage.ru_stime, wall, frames


def count_writes(log_path):
    writes = 0
    written = 0
    with open(log_path) as log:
        for line in log:
            if line.startswith("write(1,"):
                writes += 1
                written += int(line.rsplit("=", 1)[1].split()[0])
    return writes, written


def end_traced(strace_pid):
    """Ends the game under strace the way a user would, with SIGTERM to the game itself."""
    with open(f"/proc/{strace_pid}/task/{strace_pid}/children") as children:
        for pid in children.read().split():
            os.kill(int(pid), signal.SIGTERM)


def writes_to_file(program, seconds, scratch):
    log = os.path.join(scratch, "file.strace")
    out_path = os.path.join(scratch, "file.out")
    with open(os.devnull, "rb") as devnull, open(out_path, "wb") as out:
        child = subprocess.Popen(["strace", "-o", log, "-e", "trace=write", program],
                                 stdin=devnull, stdout=out)
        try:
            time.sleep(seconds)
            end_traced(child.pid)
        finally:
            try:
                child.wait(timeout=10)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
    with open(out_path, "rb") as f:
        frames = f.read().count(SCORE_LABEL)
    return (*count_writes(log), frames)


def drain(master, seconds):
    """Whatever the terminal holds, read until it has been quiet for `seconds`."""
    seen = b""
    while True:
        ready, _, _ = select.select([master], [], [], seconds)
        if not ready:
            return seen
        try:
            chunk = os.read(master, 65536)
        except OSError:
            return seen
        if not chunk:
            return seen
        seen += chunk


def writes_to_terminal(program, seconds, scratch):
    log = os.path.join(scratch, "terminal.strace")
    pid, master = pty.fork()
    if pid == 0:
        # The child never returns into the caller's code: its cleanup is the parent's.
        try:
            os.environ["LC_ALL"] = "C"
            os.environ["TERM"] = "xterm"  # a terminal that places the cursor, as the game needs
            os.execvp("strace", ["strace", "-o", log, "-e", "trace=write", program])
        except OSError as e:
            print(f"shooter_measure: cannot start strace: {e}", file=sys.stderr)
        finally:
            os._exit(127)
    seen = b""
    try:
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            ready, _, _ = select.select([master], [], [], 0.05)
            if ready:
                seen += os.read(master, 65536)
        end_traced(pid)
        seen += drain(master, 0.5)  # so the child never blocks on a full terminal
    finally:
        os.kill(pid, signal.SIGKILL)  # not yet collected: the pid is still the child's
        collect(pid)
        os.close(master)
    writes, written = count_writes(log)
    return writes, written, seen.count(HOME)


def main():
    mode, program, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    measure = {"cpu": cpu, "file": writes_to_file, "terminal": writes_to_terminal}[mode]
    scratch = tempfile.mkdtemp(prefix="shooter-bench-")
    try:
        print(*measure(program, seconds, scratch))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
