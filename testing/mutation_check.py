#!/usr/bin/env python3
"""The suite's own mutation check: each fault of testing/mutants/*.txt, put in turn in a copy of
the tree as it stands, must make the suite fail by a check of its own, not by CTest's deadline.
Status 0 when every fault was killed, 1 when one was not or did not build, 2 when the list or the
tree is not fit to run (a text found other than once, a suite that fails without any fault).

    testing/mutation_check.py [--work DIR] [--preset PRESET] [--jobs N] [--list] [NAME...]"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
MUTANTS = ROOT / "testing" / "mutants"
# Past this a whole run of the suite is stopped. Each test has its own deadline of 60 s, so this
# only ends a suite whose deadlines themselves fail.
SUITE_LIMIT = 20 * 60
BUILD_LIMIT = 20 * 60
GIT_LIMIT = 60
# What a stopped run still gets to end and hand over its output: a process that left the group
# with the output pipe open would hold it for ever.
STOP_LIMIT = 30


@dataclass
class Mutant:
    name: str
    source: str  # where the mutants' file names it
    path: str = ""
    breaks: str = ""
    text: list = field(default_factory=list)
    replacement: list = field(default_factory=list)


def parse_mutants(path):
    """The records of one file. A record ("#" starts a comment line; blank lines are ignored):
        mutant NAME
        file PATH                 (from the top of the tree)
        breaks WHAT IT BREAKS     (one line: the behaviour a test must guard)
        -TEXT LINE                (one or more: whole lines, indentation included, found once)
        +REPLACEMENT LINE         (none or more: what they become)"""
    mutants = []
    problems = []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path.relative_to(ROOT)}:{number}"
        if raw.startswith("#") or raw.strip() == "":
            continue
        word, _, rest = raw.partition(" ")
        if word == "mutant":
            if not rest.strip():
                problems.append(f"{where}: a mutant has a name")
            mutants.append(Mutant(rest.strip(), where))
            continue
        if not mutants:
            problems.append(f"{where}: a record starts with 'mutant NAME'")
            continue
        m = mutants[-1]
        if word in ("file", "breaks"):
            if getattr(m, "path" if word == "file" else "breaks"):
                problems.append(f"{where}: a second '{word}' line in {m.name}")
            setattr(m, "path" if word == "file" else "breaks", rest.strip())
        elif raw.startswith("-"):
            if m.replacement:
                problems.append(f"{where}: '-' line after a '+' line in {m.name}")
            m.text.append(raw[1:])
        elif raw.startswith("+"):
            m.replacement.append(raw[1:])
        else:
            problems.append(f"{where}: not part of a record: {raw!r}")
    return mutants, problems


def load_mutants():
    mutants, problems = [], []
    for path in sorted(MUTANTS.glob("*.txt")):
        found, wrong = parse_mutants(path)
        mutants += found
        problems += wrong
    seen = {}
    for m in mutants:
        if m.name in seen:
            problems.append(f"{m.source}: {m.name} is also the name at {seen[m.name]}")
        seen[m.name] = m.source
        for what, value in (("file", m.path), ("breaks", m.breaks), ("text", m.text)):
            if not value:
                problems.append(f"{m.source}: {m.name} has no {what}")
        if m.text == m.replacement:
            problems.append(f"{m.source}: {m.name} changes nothing")
    return mutants, problems


def occurrences(lines, text):
    """Where the whole lines `text` stand in `lines`."""
    return [i for i in range(len(lines) - len(text) + 1) if lines[i:i + len(text)] == text]


def mutated(content, m):
    """`content` with the mutant's text replaced, or a reason why it cannot be."""
    lines = content.split("\n")
    at = occurrences(lines, m.text)
    if len(at) != 1:
        return None, f"its text stands {len(at)} times in {m.path}, not once"
    i = at[0]
    return "\n".join(lines[:i] + m.replacement + lines[i + len(m.text):]), None


def tree_files():
    """The tree as the developer has it: tracked files and untracked ones git does not ignore."""
    out = subprocess.run(
        ["git", "-C", str(ROOT), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        check=True, capture_output=True, timeout=GIT_LIMIT).stdout
    return sorted({f for f in out.decode("utf-8", "surrogateescape").split("\0")
                   if f and (ROOT / f).is_file()})


def sync_copy(files, into):
    """Makes `into` hold `files` as they stand; a file whose bytes are unchanged keeps its time,
    so that the copy's build does only what a change needs."""
    wanted = set(files)
    for f in files:
        src, dst = ROOT / f, into / f
        data = src.read_bytes()
        if dst.is_file() and dst.read_bytes() == data:
            continue
        dst.parent.mkdir(parents=True, exist_ok=True)
        dst.write_bytes(data)
        shutil.copymode(src, dst)
    for dirpath, dirnames, filenames in os.walk(into):
        rel = Path(dirpath).relative_to(into)
        if rel == Path("."):
            dirnames[:] = [d for d in dirnames if d != "build"]
        for name in filenames:
            if str(rel / name) not in wanted and (rel / name).parts[0] != "build":
                (Path(dirpath) / name).unlink()


def ended(child):
    """Whether `child` has ended, leaving it to be collected: until it is, its pid is still its
    group's, never another process's."""
    try:
        return os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is not None
    except ChildProcessError:
        return True  # collected already


def stop_group(child):
    """Stops `child` and everything it started in its process group: TERM, then KILL for what
    is still there a few seconds later. The child is collected last."""
    for sig, wait in ((signal.SIGTERM, 5), (signal.SIGKILL, STOP_LIMIT)):
        if child.returncode is not None:
            break
        try:
            os.killpg(child.pid, sig)
        except ProcessLookupError:
            break
        deadline = time.monotonic() + wait
        while not ended(child) and time.monotonic() < deadline:
            time.sleep(0.05)
    try:
        child.wait(timeout=STOP_LIMIT)
    except subprocess.TimeoutExpired:
        pass


def run(command, cwd, limit, log):
    """Runs `command`, its output appended to `log`; returns the status and the output."""
    began = time.monotonic()
    # In a process group of its own: when the limit passes or the check is stopped, the compilers
    # of a build and the tests of a suite are stopped with it, rather than left running on into a
    # copy that is being removed.
    child = subprocess.Popen(command, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True)
    try:
        out, _ = child.communicate(timeout=limit)
        output, status = out.decode("utf-8", "replace"), child.returncode
    except subprocess.TimeoutExpired:
        stop_group(child)
        try:
            out, _ = child.communicate(timeout=STOP_LIMIT)
        except subprocess.TimeoutExpired as held:
            out = held.output or b""
            child.stdout.close()
        output = out.decode("utf-8", "replace") + f"\n(stopped after {limit} s)\n"
        status = -1
    except BaseException:
        stop_group(child)
        raise
    with open(log, "a", encoding="utf-8") as f:
        f.write(f"$ {' '.join(command)}\n{output}\n")
    return status, output, time.monotonic() - began


# One line of CTest's report: "  3/40 Test  #7: Name ......   Passed    0.01 sec".
RESULT = re.compile(r"Test +#\d+: (\S+) \.*\s*(\*\*\*)?(.*?)\s+([0-9.]+) sec")


@dataclass
class SuiteRun:
    passed: bool
    failures: list  # (test, how, seconds): the tests that failed, as CTest reports them
    seconds: float
    output: str

    def failed_by_check(self):
        return [f for f in self.failures if f[1] != "Timeout"]


def run_suite(tree, preset, jobs, log):
    """The unit tests, then (if they pass) the rest, each run stopping at its first failure. The
    test preset of the build's name gives the environment (the sanitizers' options)."""
    failures, seconds, output = [], 0.0, ""
    for selection in (["-L", "^unit$"], ["-LE", "^unit$"]):
        command = ["ctest", "--preset", preset, "--stop-on-failure", "-j", str(jobs),
                   "--no-tests=error"] + selection
        status, out, took = run(command, tree, SUITE_LIMIT, log)
        seconds += took
        output += out
        for test, _, how, secs in RESULT.findall(out):
            if how != "Passed" and not how.startswith("Skipped"):
                failures.append((test, how, float(secs)))
        if status != 0 and not failures:
            failures.append(("(ctest itself)", f"status {status}", took))
        # A deadline alone is no kill: the rest of the suite may still find the fault.
        if any(f[1] != "Timeout" for f in failures):
            break
    return SuiteRun(not failures, failures, seconds, output)


def build_tree(build, jobs, log):
    status, out, took = run(["cmake", "--build", str(build), "-j", str(jobs)], build.parent.parent,
                            BUILD_LIMIT, log)
    return status == 0, out, took


def tail(text, lines=40):
    return "\n".join(text.rstrip("\n").split("\n")[-lines:])


def main():
    parser = argparse.ArgumentParser(
        description="Apply each mutant of testing/mutants/ to a copy of the tree and run the "
                    "suite: every one must make a test fail.")
    parser.add_argument("names", nargs="*", metavar="NAME", help="run only these mutants")
    parser.add_argument("--work", type=Path, help="keep the copy and its build here")
    parser.add_argument("--preset", default="release", help="the configure preset (release)")
    parser.add_argument("--jobs", type=int, default=0,
                        help="tests run at once (four for each core this process may use: "
                             "most of a test's time is spent waiting on the program it runs)")
    parser.add_argument("--list", action="store_true", help="print the mutants' names and end")
    args = parser.parse_args()

    mutants, problems = load_mutants()
    if args.names:
        unknown = sorted(set(args.names) - {m.name for m in mutants})
        problems += [f"no mutant is called {n}" for n in unknown]
        mutants = [m for m in mutants if m.name in args.names]
    # Stale texts are found before anything is built: each must stand exactly once.
    for m in mutants:
        source = ROOT / m.path
        if not source.is_file():
            problems.append(f"{m.source}: {m.name}: no file {m.path}")
            continue
        _, why = mutated(source.read_text(encoding="utf-8"), m)
        if why:
            problems.append(f"{m.source}: {m.name}: {why}")
    if problems:
        for p in problems:
            print(f"mutation check: {p}", file=sys.stderr)
        return 2
    if args.list:
        for m in mutants:
            print(f"{m.name}  {m.path}: {m.breaks}")
        return 0
    if not mutants:
        print("mutation check: no mutants", file=sys.stderr)
        return 2

    # A deadline's TERM (as .ci/run gives one) or a hangup ends the check as Ctrl-C does: the
    # file put back, the temporary copy removed, the running suite killed.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    signal.signal(signal.SIGHUP, lambda *_: sys.exit(129))
    cores = len(os.sched_getaffinity(0))
    jobs = args.jobs or 4 * cores
    if args.work:
        work = args.work.resolve()
        # Within the tree the copy would be part of the next copy, unless git ignores it.
        if (work / "tree").is_relative_to(ROOT) and subprocess.run(
                ["git", "-C", str(ROOT), "check-ignore", "-q", str(work / "tree")],
                check=False, timeout=GIT_LIMIT).returncode != 0:
            print(f"mutation check: {work} is in the tree and not ignored: take a folder under "
                  "build/ or outside the tree", file=sys.stderr)
            return 2
        work.mkdir(parents=True, exist_ok=True)
        keep = True
    else:
        work = Path(tempfile.mkdtemp(prefix="mutation."))
        keep = False
    try:
        return check(mutants, work, args.preset, cores, jobs, keep)
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)


def check(mutants, work, preset, cores, jobs, keep):
    tree = work / "tree"
    build = tree / "build" / preset
    log = work / "mutation.log"
    log.write_text("", encoding="utf-8")
    print(f"mutation check: {len(mutants)} mutants, a copy of the tree in {tree}; "
          f"{cores} cores, {jobs} tests at once; the whole output in {log}", flush=True)
    tree.mkdir(exist_ok=True)
    sync_copy(tree_files(), tree)

    began = time.monotonic()
    status, out, _ = run(["cmake", "--preset", preset, "-DSUITE_WERROR=ON"], tree, BUILD_LIMIT,
                         log)
    if status != 0:
        print(tail(out), file=sys.stderr)
        print("mutation check: the copy does not configure", file=sys.stderr)
        return 2
    built, out, _ = build_tree(build, cores, log)
    if not built:
        print(tail(out), file=sys.stderr)
        print("mutation check: the copy does not build without a fault", file=sys.stderr)
        return 2
    baseline = run_suite(tree, preset, jobs, log)
    if not baseline.passed:
        print(tail(baseline.output), file=sys.stderr)
        print("mutation check: the suite fails without a fault: "
              + ", ".join(f[0] for f in baseline.failures), file=sys.stderr)
        return 2
    print(f"built and passed without a fault in {time.monotonic() - began:.0f} s "
          f"(the suite {baseline.seconds:.1f} s)", flush=True)

    survivors, deadline_only, unbuilt = [], [], []
    for number, m in enumerate(mutants, 1):
        source = tree / m.path
        original = source.read_bytes()
        changed, _ = mutated(original.decode("utf-8"), m)
        source.write_bytes(changed.encode("utf-8"))
        try:
            built, out, build_seconds = build_tree(build, cores, log)
            result = run_suite(tree, preset, jobs, log) if built else None
        finally:
            # Written anew, so it is newer than what the mutant built and the next build
            # compiles it again.
            source.write_bytes(original)
        head = f"[{number}/{len(mutants)}] {m.name}:"
        if not built:
            unbuilt.append(m)
            print(f"{head} DOES NOT BUILD\n{tail(out, 15)}", flush=True)
        elif result.passed:
            survivors.append(m)
            print(f"{head} SURVIVED (suite {result.seconds:.1f} s, build {build_seconds:.1f} s)",
                  flush=True)
        elif not result.failed_by_check():
            deadline_only.append(m)
            print(f"{head} ENDED ONLY BY A DEADLINE: "
                  + ", ".join(f[0] for f in result.failures), flush=True)
        else:
            test, how, secs = result.failed_by_check()[0]
            print(f"{head} killed in {result.seconds:.1f} s by {test} ({how}, {secs:.2f} s; "
                  f"build {build_seconds:.1f} s)", flush=True)

    # A copy that is kept is left built as it is: a later run there starts from that build.
    if keep:
        build_tree(build, cores, log)
    took = time.monotonic() - began
    bad = survivors + deadline_only + unbuilt
    for title, group in (("survived", survivors), ("ended only by a deadline", deadline_only),
                         ("does not build", unbuilt)):
        for m in group:
            print(f"{title}: {m.name} ({m.source}): {m.breaks}")
    print(f"mutation check: {len(mutants) - len(bad)} of {len(mutants)} mutants killed "
          f"in {took:.0f} s")
    return 1 if bad else 0


def quiet_stdout():
    """Sends what is still to be written to standard output nowhere, so that the exit does not
    fail on it again."""
    os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())


if __name__ == "__main__":
    if sys.stdout is None:
        # Python drops what is printed to a closed standard output, and the report would be lost.
        print("mutation check: standard output is closed", file=sys.stderr)
        sys.exit(2)
    try:
        status = main()
        sys.stdout.flush()
    except KeyboardInterrupt:
        print("mutation check: interrupted", file=sys.stderr)
        status = 130
    except BrokenPipeError:
        # Whoever read the output stopped reading (`--list | head`): nothing more to tell it.
        quiet_stdout()
        status = 1
    except OSError as e:
        print(f"mutation check: {e}", file=sys.stderr)
        quiet_stdout()
        status = 2
    sys.exit(status)
