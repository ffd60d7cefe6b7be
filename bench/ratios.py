#!/usr/bin/env python3
"""Runs the benchmarks and prints each workload's time as a ratio of its floor.

Each ratio is taken within one repetition (the workload and its floor run
interleaved, side by side), and the table shows the median over repetitions,
so that a noisy, shared machine moves both sides of a ratio alike.

    python3 bench/ratios.py [BENCH_DIR] [--repetitions N]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

PAIRS = [  # (binary, workload, floor, target)
    ("number_bench", "numberUniform", "floorUniform", "<= 0.2"),
    ("number_bench", "numberWhole", "floorWhole", "<= 1"),
    ("document_bench", "W1/serialise", "floorW1", "<= 0.15"),
    ("document_bench", "W1/save", "floorW1", "<= 0.3"),
    ("document_bench", "W2/serialise", "floorW2", "<= 0.3"),
    ("document_bench", "W2/save", "floorW2", "<= 0.5"),
    ("document_bench", "marks/uses", "marks/circles", "<= 1"),
]


def run(binary, repetitions, scratch, prefix=()):
    output = subprocess.run(
        [*prefix, binary, f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True, env=dict(os.environ, SVG_BENCH_DIR=scratch)).stdout
    times = {}
    for entry in json.loads(output)["benchmarks"]:
        if entry.get("run_type") == "iteration":
            times.setdefault(entry["run_name"], {})[entry["repetition_index"]] = entry["real_time"]
    return times


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bench_dir", nargs="?", default="build/bench")
    parser.add_argument("--repetitions", type=int, default=10)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        results = {name: run(os.path.join(args.bench_dir, name), args.repetitions, scratch)
                   for name in sorted({pair[0] for pair in PAIRS})}
        memory = subprocess.run([os.path.join(args.bench_dir, "memory_bench"), "--benchmark_format=json"],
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


if __name__ == "__main__":
    sys.exit(main())
