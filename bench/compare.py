#!/usr/bin/env python3
"""Compares the document benchmarks of two builds, side by side.

Runs each build's document_bench in turn, in a fresh process each time, all
on one core: the machines these run on are shared, and a process's speed
depends on where it lands, so one process of each build is never enough.
Each process runs only the compared workloads and their floors, so that both
builds run the same benchmarks, and gives the median, over its interleaved
repetitions, of each workload's time divided by its floor's; the table shows
the median over the processes, with the range.

    python3 bench/compare.py BEFORE_BENCH_DIR AFTER_BENCH_DIR [--processes N] [--core C]
"""
import argparse
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ratios  # noqa: E402

WORKLOADS = [("W1/serialise", "floorW1"), ("W1/save", "floorW1"), ("W2/serialise", "floorW2"),
             ("W2/save", "floorW2")]


# Only the benchmarks compared run, in both builds: the others leave the heap
# and the chunk cache as they please, and W2 is slower after some of them (a
# million ids, chunks handed back) than after others. A benchmark that one
# build has and the other lacks would move the other side's figures.
COMPARED = "^(" + "|".join(sorted({name for pair in WORKLOADS for name in pair})) + ")$"


def one_process(bench_dir, core, scratch):
    times = ratios.run(os.path.join(bench_dir, "document_bench"), 5, scratch, ["taskset", "-c", str(core)],
                       [f"--benchmark_filter={COMPARED}"])
    return {workload: statistics.median(times[workload][i] / times[floor][i] for i in times[workload])
            for workload, floor in WORKLOADS}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--processes", type=int, default=8)
    parser.add_argument("--core", type=int, default=1)
    args = parser.parse_args()
    results = {args.before: [], args.after: []}
    with tempfile.TemporaryDirectory() as scratch:
        for _ in range(args.processes):
            for bench_dir in (args.before, args.after):
                results[bench_dir].append(one_process(bench_dir, args.core, scratch))
    print("| workload | before | after | change |")
    print("|---|---|---|---|")
    for workload, _ in WORKLOADS:
        before = [result[workload] for result in results[args.before]]
        after = [result[workload] for result in results[args.after]]
        change = statistics.median(after) / statistics.median(before) - 1
        print(f"| {workload} | {statistics.median(before):.3f} ({min(before):.3f}–{max(before):.3f}) | "
              f"{statistics.median(after):.3f} ({min(after):.3f}–{max(after):.3f}) | {100 * change:+.1f} % |")


if __name__ == "__main__":
    sys.exit(main())
