"""Runs one game build for a while and reports what it cost: CPU time and wall time, frames
drawn, and (under strace) the writes it made. Used by shooter.sh."""
import os
import pty
import select
import signal
import subprocess
import sys
import time

SCORE_LABEL = b"\xc4\xe3\xb5\xc4\xb5\xc3\xb7\xd6:"  # one per frame
HOME = b"\x1b[1;1H"  # one per frame on a terminal


def cpu(program, seconds):
    """CPU seconds, wall seconds and frames of a run with output to a file, input at its end."""
    out_path = f"/tmp/shooter-bench-{os.getpid()}.out"
    with open(out_path, "wb") as out, open(os.devnull, "rb") as devnull:
        start = time.monotonic()
        child = subprocess.Popen([program], stdin=devnull, stdout=out)
        time.sleep(seconds)
        child.send_signal(signal.SIGTERM)
        _, _, usage = os.wait4(child.pid, 0)
        wall = time.monotonic() - start
    with open(out_path, "rb") as f:
        frames = f.read().count(SCORE_LABEL)
    os.unlink(out_path)
    return usage.ru_utime + usage.ru_stime, wall, frames


def count_writes(log_path):
    writes = 0
    written = 0
    with open(log_path) as log:
        for line in log:
            if line.startswith("write(1,"):
                writes += 1
                written += int(line.rsplit("=", 1)[1].split()[0])
    os.unlink(log_path)
    return writes, written


def end_traced(strace_pid):
    """Ends the game under strace the way a user would, with SIGTERM to the game itself."""
    with open(f"/proc/{strace_pid}/task/{strace_pid}/children") as children:
        for pid in children.read().split():
            os.kill(int(pid), signal.SIGTERM)


def writes_to_file(program, seconds):
    log = f"/tmp/shooter-bench-{os.getpid()}.strace"
    out_path = f"/tmp/shooter-bench-{os.getpid()}.out"
    with open(os.devnull, "rb") as devnull, open(out_path, "wb") as out:
        child = subprocess.Popen(["strace", "-o", log, "-e", "trace=write", program],
                                 stdin=devnull, stdout=out)
        time.sleep(seconds)
        end_traced(child.pid)
        child.wait()
    with open(out_path, "rb") as f:
        frames = f.read().count(SCORE_LABEL)
    os.unlink(out_path)
    return (*count_writes(log), frames)


def writes_to_terminal(program, seconds):
    log = f"/tmp/shooter-bench-{os.getpid()}.strace"
    pid, master = pty.fork()
    if pid == 0:
        os.environ["LC_ALL"] = "C"
        os.execvp("strace", ["strace", "-o", log, "-e", "trace=write", program])
    seen = b""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        ready, _, _ = select.select([master], [], [], 0.05)
        if ready:
            seen += os.read(master, 65536)
    end_traced(pid)
    while True:  # drain, so the child never blocks on a full terminal
        ready, _, _ = select.select([master], [], [], 0.5)
        if not ready:
            break
        try:
            seen += os.read(master, 65536)
        except OSError:
            break
    os.waitpid(pid, 0)
    os.close(master)
    writes, written = count_writes(log)
    return writes, written, seen.count(HOME)


def main():
    mode, program, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
    if mode == "cpu":
        print(*cpu(program, seconds))
    elif mode == "file":
        print(*writes_to_file(program, seconds))
    else:
        print(*writes_to_terminal(program, seconds))


main()
