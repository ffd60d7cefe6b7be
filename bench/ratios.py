#!/usr/bin/env python3
"""Runs the benchmarks and prints each workload's time as a ratio of its floor.

Each ratio is taken within one repetition (the workload and its floor run
interleaved, side by side), and the table shows the median over repetitions,
so that a noisy, shared machine moves both sides of a ratio alike.

A second table runs each workload once per process, as a program that writes
one drawing and exits does, where every page of memory comes fresh from the
system: the workload and its floor in alternating fresh processes, the ratio
taken per repetition, with the median minor page faults of each side. A third
streams W1 through a sink at 10^6, 10^7 and 10^8 points, for its time per
point and its peak memory above the program's baseline at each size.

    python3 bench/ratios.py [BENCH_DIR] [--repetitions N] [--fresh-repetitions R]
                            [--core CORE] [--fresh-only] [--scaling-repetitions S]

--core pins every benchmark process to one core (taskset -c CORE).
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

NOT_BUILT = 3  # what fresh_process exits with for a workload that does not exist yet

PAIRS = [  # (binary, workload, floor, target)
    ("number_bench", "numberUniform", "floorUniform", "<= 0.2"),
    ("number_bench", "numberWhole", "floorWhole", "<= 1"),
    ("document_bench", "W1/serialise", "floorW1", "<= 0.15"),
    ("document_bench", "W1/save", "floorW1", "<= 0.3"),
    ("document_bench", "W2/serialise", "floorW2", "<= 0.3"),
    ("document_bench", "W2/save", "floorW2", "<= 0.5"),
    ("document_bench", "marks/uses", "marks/circles", "<= 1"),
]

FRESH_PAIRS = [  # (workload, floor, target), each run once per fresh process
    ("documentW1", "floorW1", "<= 0.25"),
    ("documentW2", "floorW2", "<= 0.40"),
    ("sinkW1", "floorW1", "<= 0.12"),
]


def run(binary, repetitions, scratch, prefix=(), arguments=()):
    output = subprocess.run(
        [*prefix, binary, f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
         "--benchmark_format=json", *arguments],
        check=True, capture_output=True, text=True, env=dict(os.environ, SVG_BENCH_DIR=scratch)).stdout
    times = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("run_type") == "iteration":
            times.setdefault(entry["run_name"], {})[entry["repetition_index"]] = entry["real_time"]
    return times


SCALING_POINTS = [1_000_000, 10_000_000, 100_000_000]  # W1 through a sink, at each of these sizes


def run_fresh(program, workload, scratch, prefix, arguments=()):
    """One fresh process of fresh_process; its JSON, or None when the workload is not built yet."""
    completed = subprocess.run([*prefix, program, workload, *arguments], capture_output=True, text=True,
                               env=dict(os.environ, SVG_BENCH_DIR=scratch))
    if completed.returncode == NOT_BUILT:
        return None
    if completed.returncode != 0:
        sys.exit(f"{program} {workload} failed ({completed.returncode}): {completed.stderr.strip()}")
    return json.loads(completed.stdout)


def fresh_table(bench_dir, repetitions, scratch, prefix):
    program = os.path.join(bench_dir, "fresh_process")
    rows, skipped = [], []
    for workload, floor, target in FRESH_PAIRS:
        # A first run, not counted, finds a workload that is not built yet and
        # brings the program and the directory into the page cache.
        if run_fresh(program, workload, scratch, prefix) is None:
            skipped.append(workload)
            continue
        ours, base = [], []
        for repetition in range(repetitions):
            # The side that runs first alternates, so that a drift of the
            # machine's speed favours neither.
            order = [(workload, ours), (floor, base)]
            for name, results in order if repetition % 2 else reversed(order):
                results.append(run_fresh(program, name, scratch, prefix))
        ratios = [o["seconds"] / b["seconds"] for o, b in zip(ours, base)]
        rows.append((workload, floor, target, ratios, statistics.median(o["minor_faults"] for o in ours),
                     statistics.median(b["minor_faults"] for b in base)))
    print(f"\nFresh process ({repetitions} repetitions, one run per process):\n")
    print("| workload | floor | median ratio | min | max | target | workload faults | floor faults | ratio per repetition |")
    print("|---|---|---|---|---|---|---|---|---|")
    for workload, floor, target, ratios, our_faults, floor_faults in rows:
        print(f"| {workload} | {floor} | {statistics.median(ratios):.3f} | {min(ratios):.3f} | {max(ratios):.3f} | "
              f"{target} | {our_faults:.0f} | {floor_faults:.0f} | {' '.join(f'{r:.3f}' for r in ratios)} |")
    for workload in skipped:
        print(f"\n{workload}: not built yet")


def scaling_table(bench_dir, repetitions, scratch, prefix):
    """The time per point and the memory of W1 through a sink, from 10^6 to 10^8 points, each size in
    fresh processes, the sizes interleaved; the time per point is to stay within 10 % of 10^6's."""
    program = os.path.join(bench_dir, "fresh_process")
    if run_fresh(program, "sinkW1", scratch, prefix) is None:
        return
    results = {points: [] for points in SCALING_POINTS}
    for repetition in range(repetitions):
        # The order of the sizes turns each repetition, so that a drift of the machine favours none.
        turn = repetition % len(SCALING_POINTS)
        for points in SCALING_POINTS[turn:] + SCALING_POINTS[:turn]:
            results[points].append(run_fresh(program, "sinkW1", scratch, prefix, ("--points", str(points))))
    base = statistics.median(r["seconds"] / r["points"] for r in results[SCALING_POINTS[0]])
    print(f"\nW1 through a sink by size ({repetitions} fresh processes each):\n")
    print("| points | ns per point | min | max | against 10^6 | peak above baseline MiB | bytes written |")
    print("|---|---|---|---|---|---|---|")
    for points, runs in results.items():
        per_point = [r["seconds"] / r["points"] * 1e9 for r in runs]
        above = statistics.median((r["peak_rss_bytes"] - r["baseline_rss_bytes"]) / 2**20 for r in runs)
        print(f"| {points:,} | {statistics.median(per_point):.2f} | {min(per_point):.2f} | {max(per_point):.2f} | "
              f"{statistics.median(per_point) / (base * 1e9):.3f} | {above:.2f} | {runs[0]['bytes_written']:,} |")


def warm_table(bench_dir, repetitions, scratch, prefix):
    results = {name: run(os.path.join(bench_dir, name), repetitions, scratch, prefix)
               for name in sorted({pair[0] for pair in PAIRS})}
    memory = subprocess.run([*prefix, os.path.join(bench_dir, "memory_bench"), "--benchmark_format=json"],
                            check=True, capture_output=True, text=True,
                            env=dict(os.environ, SVG_BENCH_DIR=scratch)).stdout
    print("| workload | floor | median ratio | min | max | target |")
    print("|---|---|---|---|---|---|")
    for binary, workload, floor, target in PAIRS:
        ours, base = results[binary][workload], results[binary][floor]
        ratios = [ours[i] / base[i] for i in ours if i in base]
        print(f"| {workload} | {floor} | {statistics.median(ratios):.3f} | {min(ratios):.3f} | "
              f"{max(ratios):.3f} | {target} |")
    counters = json.loads(memory)["benchmarks"][0]
    print(f"\nW1 save peak resident memory: {counters['peak_MB']:.1f} MB, budget (input + 2 x output) "
          f"{counters['budget_MB']:.1f} MB (input {counters['input_MB']:.1f} MB, output {counters['output_MB']:.1f} MB)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench_dir", nargs="?", default="build/bench")
    parser.add_argument("--repetitions", type=int, default=10)
    parser.add_argument("--fresh-repetitions", type=int, default=15)
    parser.add_argument("--core", help="pin every benchmark process to this core (taskset -c)")
    parser.add_argument("--fresh-only", action="store_true", help="skip the warm table")
    parser.add_argument("--scaling-repetitions", type=int, default=5,
                        help="fresh processes for each size of W1 through a sink (writes up to 1.6 GB); 0 skips it")
    args = parser.parse_args()
    prefix = ("taskset", "-c", args.core) if args.core is not None else ()
    with tempfile.TemporaryDirectory() as scratch:
        if not args.fresh_only:
            warm_table(args.bench_dir, args.repetitions, scratch, prefix)
        fresh_table(args.bench_dir, args.fresh_repetitions, scratch, prefix)
        if args.scaling_repetitions > 0:
            scaling_table(args.bench_dir, args.scaling_repetitions, scratch, prefix)


if __name__ == "__main__":
    sys.exit(main())
