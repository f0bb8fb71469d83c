#!/usr/bin/env python3
"""Fails when a source compiles only beside the others of its unity batch.

The build compiles each target's sources in batches (cmake/RoutelynxUnity.cmake): a source that
uses a name declared only by an earlier file of its batch (a missing include, a name used without
its namespace) compiles there and fails on its own, in a build without batches or once the file
moves to another batch. This check compiles every batched source on its own, with its batch's
compile command (compile_commands.json) and -fsyntax-only, several at a time.

A source that passed is written down in the build folder with the files its compile read (the
compiler's dependency list, the precompiled header among them) and their times and sizes; the
next run compiles it again only when its command or one of those files changed. A compiler
cache would not serve here: on a miss it runs the compiler twice (it preprocesses first), which
doubles the cost of a check that is mostly misses on a fresh machine.

    CheckSourcesAlone.py BUILD_DIR SOURCE_DIR

JOBS sets how many compile at once (the cores this process may use, by default).
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time

PASSED_FILE = "sources-compiled-alone.json"


def batch_sources(unity_dir):
    """Maps each batch file to the sources it includes, by their path from the source tree."""
    batches = {}
    for name in sorted(os.listdir(unity_dir)):
        if not name.endswith(".cpp"):
            continue
        path = os.path.join(unity_dir, name)
        with open(path, encoding="utf-8") as f:
            batches[os.path.realpath(path)] = re.findall(r'^#include "([^"]+)"$', f.read(), re.M)
    return batches


def alone_command(command, batch, source):
    """The batch's command turned into a syntax-only compile of one of its sources."""
    words = shlex.split(command)
    out = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-o", "-c"):
            skip = word == "-o"
            continue
        if os.path.realpath(word) == batch:
            continue
        out.append(word)
    # The batch's own options, its optimisation level among them: a precompiled header serves
    # only a compile with the options it was made with.
    return out + ["-fsyntax-only", source]


def read_dependencies(path):
    """The files a make-style dependency list (-MD) names, in its order."""
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("\\\n", " ")
    _, _, files = text.partition(": ")
    names = []
    word = ""
    escaped = False
    for char in files:
        if escaped:
            word += char
            escaped = False
        elif char == "\\":
            escaped = True
        elif char.isspace():
            if word:
                names.append(word)
            word = ""
        else:
            word += char
    if word:
        names.append(word)
    return names


def file_stamp(path):
    """What tells a changed file: its time of change and its size; None for a missing one."""
    try:
        status = os.stat(path)
    except OSError:
        return None
    return [status.st_mtime_ns, status.st_size]


def precompiled_headers(argv, directory):
    """The precompiled headers a command reads: each -include given with its .gch beside it."""
    found = []
    for option, value in zip(argv, argv[1:]):
        if option == "-include":
            header = os.path.join(directory, value)
            found += [header] + ([header + ".gch"] if os.path.exists(header + ".gch") else [])
    return found


def command_key(argv):
    return hashlib.sha256("\0".join(argv).encode()).hexdigest()


def unchanged(record, argv):
    """Whether a source that passed with this record would compile now exactly as it did."""
    if not record or record.get("command") != command_key(argv):
        return False
    return all(file_stamp(path) == stamp for path, stamp in record.get("files", {}).items())


def load_passed(path):
    try:
        with open(path, encoding="utf-8") as f:
            passed = json.load(f)
        return passed if isinstance(passed, dict) else {}
    except (OSError, ValueError):
        return {}


def save_passed(path, passed):
    folder = os.path.dirname(path)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", dir=folder, delete=False) as f:
        json.dump(passed, f, sort_keys=True)
        temporary = f.name
    os.chmod(temporary, 0o644)
    os.replace(temporary, path)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, top = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    unity_dir = os.path.join(build, "unity")
    if not os.path.isdir(unity_dir):
        print("no unity batches in this build: the build itself compiled every source on its own")
        return 0
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    batches = batch_sources(unity_dir)
    # A batch's first source compiles with nothing before it, with the flags it would have alone:
    # the build has already compiled it on its own.
    seen = {sources[0] for sources in batches.values() if sources}
    jobs = []
    for entry in entries:
        batch = os.path.realpath(os.path.join(entry["directory"], entry["file"]))
        for relative in batches.get(batch, []):
            if relative in seen:
                continue
            seen.add(relative)
            source = os.path.join(top, relative)
            command = entry.get("command") or shlex.join(entry["arguments"])
            jobs.append((relative, entry["directory"], alone_command(command, batch, source)))
    if not any(batches.get(os.path.realpath(os.path.join(e["directory"], e["file"]))) for e in entries):
        print("no batch found in compile_commands.json", file=sys.stderr)
        return 1

    passed_path = os.path.join(build, PASSED_FILE)
    passed = load_passed(passed_path)
    todo = [job for job in jobs if not unchanged(passed.get(job[0]), job[2])]

    def compile_one(job):
        relative, directory, argv = job
        begun = time.time_ns()
        with tempfile.TemporaryDirectory() as scratch:
            listed = os.path.join(scratch, "deps")
            done = subprocess.run(argv[:-1] + ["-MD", "-MF", listed, argv[-1]], cwd=directory,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL, text=True, timeout=300)
            files = []
            if done.returncode == 0:
                files = [os.path.join(directory, name) for name in read_dependencies(listed)]
        files += precompiled_headers(argv, directory)
        return relative, argv, done.returncode, done.stdout, files, begun

    begin = time.monotonic()
    workers = int(os.environ.get("JOBS", "0")) or len(os.sched_getaffinity(0))
    failed = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
            for relative, argv, code, output, files, begun in pool.map(compile_one, todo):
                passed.pop(relative, None)
                if code != 0:
                    failed.append(relative)
                    print(f"--- {relative} does not compile on its own:\n{output}")
                    continue
                stamps = {path: file_stamp(path) for path in files}
                # A file changed (or gone) while the compiler read it may not be what it
                # checked: the source is compiled again next time.
                if all(stamp is not None and stamp[0] < begun for stamp in stamps.values()):
                    passed[relative] = {"command": command_key(argv), "files": stamps}
    finally:
        # What passed so far is kept, even when the run is stopped half way.
        listed_now = {job[0] for job in jobs}
        save_passed(passed_path, {k: v for k, v in passed.items() if k in listed_now})
    seconds = time.monotonic() - begin
    print(f"{len(todo)} batched sources compiled on their own, {len(jobs) - len(todo)} unchanged "
          f"since they last did ({len(seen) - len(jobs)} open their batch), {workers} at a time, "
          f"in {seconds:.0f} s")
    if failed:
        print(f"{len(failed)} source(s) compile only beside the others of their batch "
              "(include what each uses, name its namespace):\n  " + "\n  ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
