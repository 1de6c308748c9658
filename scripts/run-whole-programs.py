#!/usr/bin/env python3
"""Runs every GoogleTest program of a build once with all its cases in one process.

ctest runs each case in a process of its own, which hides cases that only pass alone (state
left behind by an earlier case of the same program). Each program runs here with the
environment of its plain (non-zoned) cases, in a fresh temporary working folder, under a time
limit; any program that fails is listed with the tail of its output.

Leaks are checked case by case under ctest, so the leak checker is off here: its snapshot of the
threads at exit crashes now and then by itself (its tracer faults while a thread frees its
dynamic TLS), which would fail a program whose every case passed.

Usage: run-whole-programs.py BUILD_DIR [JOBS]
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

TIME_LIMIT = 900


def programs(build_dir):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build_dir, check=True,
                             capture_output=True, text=True).stdout
    found = {}
    inside = os.path.realpath(build_dir) + os.sep
    for test in json.loads(listing)["tests"]:
        command = test.get("command") or []
        if not command:
            continue
        env = {}
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                env = dict(item.split("=", 1) for item in prop["value"])
        prefix = test["name"].split("/")[0] if "/" in test["name"].split(".")[0] else None
        if prefix and "TZ" in env and re.sub(r"[^A-Za-z0-9]+", "_", env["TZ"]) == prefix:
            continue  # zoned copies run the same program again (a parameterised case's "/" is not one)
        if not os.path.realpath(command[0]).startswith(inside):
            continue  # a case run through a wrapper (a display server) is not a plain program
        if not any(arg.startswith("--gtest_filter=") for arg in command):
            continue
        found.setdefault(command[0], env)
    return found


def run(program, env):
    with tempfile.TemporaryDirectory(prefix="whole-") as work:
        full_env = dict(os.environ)
        full_env.update(env)
        full_env["ASAN_OPTIONS"] = ":".join(
            [opt for opt in full_env.get("ASAN_OPTIONS", "").split(":")
             if opt and not opt.startswith("detect_leaks=")] + ["detect_leaks=0"])
        try:
            done = subprocess.run([program], cwd=work, env=full_env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=TIME_LIMIT)
        except subprocess.TimeoutExpired as e:
            return program, False, "timed out after %d s\n%s" % (
                TIME_LIMIT, (e.stdout or b"").decode(errors="replace")[-3000:])
        return program, done.returncode == 0, done.stdout.decode(errors="replace")[-3000:]


def main():
    build_dir = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else max(1, (os.cpu_count() or 2) // 2)
    found = programs(build_dir)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for program, ok, tail in pool.map(lambda item: run(*item), found.items()):
            if not ok:
                failed.append(program)
                print("=== %s failed with all its cases in one process:\n%s" % (program, tail))
    print("Whole-program runs: %d of %d programs passed" % (len(found) - len(failed), len(found)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
