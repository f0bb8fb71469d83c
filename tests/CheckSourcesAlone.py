#!/usr/bin/env python3
"""Fails when a source compiles only beside the others of its unity batch.

The build compiles each target's sources in batches (cmake/RoutelynxUnity.cmake): a source that
uses a name declared only by an earlier file of its batch (a missing include, a name used without
its namespace) compiles there and fails on its own, in a build without batches or once the file
moves to another batch. This check compiles every batched source on its own, with its batch's
compile command (compile_commands.json) and -fsyntax-only, several at a time, through the
build's compiler cache where it has one, so an unchanged source costs a cache look-up.

    CheckSourcesAlone.py BUILD_DIR SOURCE_DIR [CACHE_LAUNCHER...]

CACHE_LAUNCHER is the build's compiler launcher (env CCACHE_BASEDIR=... ccache). JOBS sets how
many compile at once (the machine's cores by default).
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import time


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


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    build, top = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
    launcher = sys.argv[3:]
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
            jobs.append((relative, entry["directory"], launcher + alone_command(command, batch, source)))
    if not any(batches.get(os.path.realpath(os.path.join(e["directory"], e["file"]))) for e in entries):
        print("no batch found in compile_commands.json", file=sys.stderr)
        return 1

    def compile_one(job):
        relative, directory, argv = job
        done = subprocess.run(argv, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              stdin=subprocess.DEVNULL, text=True, timeout=300)
        return relative, done.returncode, done.stdout

    begin = time.monotonic()
    workers = int(os.environ.get("JOBS", "0")) or len(os.sched_getaffinity(0))
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for relative, code, output in pool.map(compile_one, jobs):
            if code != 0:
                failed.append(relative)
                print(f"--- {relative} does not compile on its own:\n{output}")
    seconds = time.monotonic() - begin
    print(f"{len(jobs)} batched sources compiled on their own ({len(seen) - len(jobs)} open their "
          f"batch), {workers} at a time, in {seconds:.0f} s")
    if failed:
        print(f"{len(failed)} source(s) compile only beside the others of their batch "
              "(include what each uses, name its namespace):\n  " + "\n  ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
