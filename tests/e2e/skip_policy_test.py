#!/usr/bin/env python3
"""A case that cannot be staged on this machine: under CI (CI set, as CI
sets it) it fails, elsewhere it is skipped with CTest's skip code (77), so
the summary of scripts/test.sh shows it. A case that can run is unchanged."""

import os
import sys
import tempfile

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
from e2e_harness import CaseSkipped, case_table, main

CASES, case = case_table()


@case
def cannot_stage(h):
    raise CaseSkipped("no small disk here")


@case
def can_run(h):
    pass


def exit_code(name, ci):
    with tempfile.TemporaryDirectory() as scratch:
        tools = []
        for tool in ("kxbuild", "stub", "setup", "driver"):
            path = os.path.join(scratch, tool)
            open(path, "wb").close()
            tools += ["--" + tool, path]
        sys.argv = ["skip_policy_test", "--case", name, "--scratch", scratch] + tools
        os.environ.pop("CI", None)
        if ci is not None:
            os.environ["CI"] = ci
        return main("policy", CASES)


def run():
    rows = [("cannot_stage", None, 77), ("cannot_stage", "true", 1), ("cannot_stage", "1", 1), ("cannot_stage", "false", 77),
            ("can_run", None, 0), ("can_run", "true", 0)]
    failures = []
    for name, ci, expected in rows:
        got = exit_code(name, ci)
        if got != expected:
            failures.append(f"{name} with CI={ci!r}: exit code {got}, expected {expected}")
    for f in failures:
        print("FAILED " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(run())
