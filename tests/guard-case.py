#!/usr/bin/env python3
"""Runs one case of a build guard and judges it by its exit status and its output.

A fault case passes only when the guard fails (a non-zero exit status) and its
output holds the expected text; a clean case only when the guard succeeds
(status 0) and its output holds the expected text. So a guard that names a
fault but exits 0, which would let a broken tree through the build, fails its
fault cases, and one that fails a clean tree fails its clean cases.

The expected text is a regular expression searched in standard output and
standard error together, "." matching line ends too, as CTest's
PASS_REGULAR_EXPRESSION does.

Usage:
    guard-case.py --status fail|pass --expect REGEX -- COMMAND [ARGUMENTS...]
"""

import argparse
import re
import subprocess
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--status", choices=("fail", "pass"), required=True)
    parser.add_argument("--expect", required=True)
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")

    run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, check=False)
    output = run.stdout.decode("utf-8", "replace")
    sys.stdout.write(output)

    problems = []
    if args.status == "fail" and run.returncode == 0:
        problems.append("the guard reported the fault but exited with status 0")
    if args.status == "pass" and run.returncode != 0:
        problems.append("the guard exited with status %d on a clean case" % run.returncode)
    if not re.search(args.expect, output, re.DOTALL):
        problems.append("the output does not hold the expected text: " + args.expect)
    for problem in problems:
        print("guard case: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
