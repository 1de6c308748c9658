#!/usr/bin/env python3
"""Splits a CPU profile of the CSV backup bench by side and step.

    perf record -e cpu-clock -F 500 --call-graph dwarf,8192 -o backup.perf -- \
        build/release/bin/AlarmRoadBench --benchmark_filter='BM_CsvBackupBesideBare/100000/'
    perf script -i backup.perf -F comm,tid,ip,sym --no-inline > backup.stacks
    bench/backup-profile.py backup.stacks

The bench keeps its sides out of line (RunBackup, RunBareWrite), so every sample of a timed side
names it. Of the backup it tells the writing loop's event-loop runs after each row apart from the
rest; of the bare writes the run with the event loop after each row apart from the write itself
(the write is the same in both bare runs, so a side's write is half of it)."""
import collections
import sys


def stacks(path):
    """Each sample's frames, leaf first."""
    cur = None
    with open(path, errors="replace") as f:
        for line in f:
            if not line.strip():
                if cur is not None:
                    yield cur
                cur = None
            elif not line[0].isspace():
                cur = []
            elif cur is not None:
                parts = line.split(None, 1)
                cur.append(parts[1].strip() if len(parts) > 1 else "?")
    if cur is not None:
        yield cur


def at(frames, name):
    return next((i for i, f in enumerate(frames) if name in f), -1)


def main(path):
    n = collections.Counter()
    for frames in stacks(path):
        if at(frames, "RunBackup") >= 0:
            n["backup"] += 1
            loop = at(frames, "OnStartBackupContext")
            if loop >= 0 and at(frames[:loop], "processEvents") >= 0:
                n["step"] += 1
            elif loop >= 0:
                n["rows"] += 1
            else:
                n["conversion"] += 1
        elif (w := at(frames, "RunBareWrite")) >= 0:
            n["bare loop" if at(frames[:w], "processEvents") >= 0 else "bare writes"] += 1
    bare = n["bare writes"] / 2
    if not n["backup"] or not bare:
        sys.exit("no samples of the sides: is this a profile of BM_CsvBackupBesideBare?")
    print(f"backup {n['backup']} samples: rows {n['rows']}, event loop after each row {n['step']}, "
          f"the rest (start, conversion, the wait for the loop) {n['conversion']}")
    print(f"bare write {bare:.0f} samples a side; its event-loop runs {n['bare loop']}")
    print(f"backup / bare {n['backup'] / bare:.2f}; backup less its event-loop runs / bare "
          f"{(n['backup'] - n['step']) / bare:.2f}; those runs / bare {n['step'] / bare:.2f}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "backup.stacks")
