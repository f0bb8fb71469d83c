#!/usr/bin/env python3
"""Runs CheckSourcesAlone.py on a small build of its own: one batch of two sources, the second
of which needs a header only the first includes, and then the edits that must make it compile
again (or not) the next time.

    CheckSourcesAloneTest.py CHECK_SCRIPT COMPILER
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import time


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    # A later edit within the same tick of the file system's clock still shows as a change.
    time.sleep(0.01)


def main():
    script, compiler = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory() as top:
        source, build = os.path.join(top, "src"), os.path.join(top, "build")
        write(os.path.join(source, "first.cpp"),
              '#include <string>\nstd::string First() { return "a"; }\n')
        write(os.path.join(source, "second.cpp"),
              '#include "second.hpp"\nstd::string Second() { return "b"; }\n')
        write(os.path.join(source, "second.hpp"), "#pragma once\n")
        batch = os.path.join(build, "unity", "lib_0.cpp")
        write(batch, '#include "first.cpp"\n#include "second.cpp"\n')

        def set_command(extra):
            command = [compiler, "-std=c++20", f"-I{source}", *extra, "-o", "lib_0.o", "-c", batch]
            write(os.path.join(build, "compile_commands.json"),
                  json.dumps([{"directory": build, "file": batch, "command": " ".join(command)}]))

        def run(expect_code, expect_compiled, why):
            done = subprocess.run([sys.executable, script, build, source], stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True, timeout=120)
            compiled = re.search(r"(\d+) batched sources compiled on their own", done.stdout)
            got = int(compiled.group(1)) if compiled else None
            if done.returncode != expect_code or got != expect_compiled:
                failures.append(f"{why}: exit {done.returncode} (wanted {expect_code}), compiled "
                                f"{got} (wanted {expect_compiled})\n{done.stdout}")
            return done.stdout

        set_command([])
        output = run(1, 1, "a source that needs its batch-mate's include")
        if "second.cpp" not in output:
            failures.append("the failing source is not named:\n" + output)
        write(os.path.join(source, "second.hpp"), "#pragma once\n#include <string>\n")
        run(0, 1, "the header it reads mended")
        run(0, 0, "nothing changed since it passed")
        write(os.path.join(source, "second.hpp"), "#pragma once\n")
        run(1, 1, "the header it reads broken again")
        write(os.path.join(source, "second.hpp"), "#pragma once\n#include <string>\n")
        run(0, 1, "mended once more")
        header = os.path.join(source, "second.hpp")
        later = time.time_ns() + 3600 * 10**9
        os.utime(header, ns=(later, later))
        run(0, 1, "a header whose time is after the compile began")
        run(0, 1, "that header again: what the compiler read may not be what is there now")
        now = time.time_ns() - 10**9
        os.utime(header, ns=(now, now))
        run(0, 1, "its time back in the past")
        run(0, 0, "passed with every file older than the compile")
        set_command(["-DWITH_ANOTHER_OPTION"])
        run(0, 1, "its compile command changed")
        write(os.path.join(build, "sources-compiled-alone.json"), "{ not json")
        run(0, 1, "the list of passed sources unreadable")
        run(0, 0, "the list written anew")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
