#!/usr/bin/env python3
"""Measures what `#include <svg_writer/svg.hpp>` costs a translation unit, with
`#include <fmt/format.h>` as the yardstick (it needs Debian's libfmt-dev).

Each compiler checks, with -std=c++17 -fsyntax-only, a file that holds only the
one include line, the library's file and the yardstick's alternated, so that a
busy machine slows both alike; the median of the runs of each is printed, their
ratio (library / yardstick), and the lines each file is after the preprocessor.
Beside them, a file of only the standard and system headers that the library's
headers include themselves, so that what svg.hpp costs splits into those
headers and the library's own code (svg.hpp less them).

    python3 bench/include_cost.py [--core CORE] [--runs N] [--clang]
                                  [--headers] [--pulls] [--breakdown]
                                  [--root DIR]

--core CORE  pins every compiler process to that core (taskset -c CORE)
--runs N     runs of each file, default 5
--clang      clang++ as well as g++
--headers    also the cost of each public header alone (its median, its lines)
--pulls      also the standard headers that each library header is the first
             to bring in, as g++ -H shows them: the ones a header includes
             itself and those its standard headers bring along
--breakdown  also each of those standard headers: alone, and what leaving it
             out of the others saves (they include one another, so the two
             differ; the saving is what dropping it from the library could win)
--root DIR   the source tree whose svg_writer/ is measured, default this one
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def compile_seconds(command, prefix):
    start = time.perf_counter()
    subprocess.run([*prefix, *command], check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def preprocessed_lines(compiler, flags, source):
    text = subprocess.run([compiler, *flags, "-E", source], check=True, capture_output=True, text=True).stdout
    return text.count("\n")


def write_source(scratch, name, include):
    path = os.path.join(scratch, name)
    with open(path, "w") as file:
        file.write(f"#include <{include}>\n")
    return path


def medians(compiler, flags, sources, runs, prefix):
    """The median seconds of each source, the sources taken in turn within each run."""
    times = [[] for _ in sources]
    for _ in range(runs):
        for index, source in enumerate(sources):
            times[index].append(compile_seconds([compiler, *flags, "-fsyntax-only", source], prefix))
    return [statistics.median(each) for each in times]


def pulls(flags, source, root):
    """For each library header, the standard headers first included while it was open, in -H order."""
    trace = subprocess.run(["g++", *flags, "-fsyntax-only", "-H", source], check=True,
                           capture_output=True, text=True).stderr
    library = os.path.join(os.path.realpath(root), "svg_writer") + os.sep
    stack = []  # (depth, library header) of the library headers open
    brought = {}
    seen = set()  # -H names a header again where its guard skips it; only the first counts
    for line in trace.splitlines():
        match = re.match(r"^(\.+) (.*)$", line)
        if not match:
            continue
        depth, path = len(match.group(1)), os.path.realpath(match.group(2))
        first = path not in seen
        seen.add(path)
        while stack and stack[-1][0] >= depth:
            stack.pop()
        if path.startswith(library):
            name = path[len(library):]
            stack.append((depth, name))
            brought.setdefault(name, [])
        elif stack:
            owner_depth, owner = stack[-1]
            # Name the standard header the library included, not the internals it pulled after it.
            if depth == owner_depth + 1 and first:
                brought[owner].append(path)
    return brought


def search_directories(compiler, flags):
    """The directories that #include <...> searches, in order."""
    text = subprocess.run([compiler, *flags, "-xc++", "-E", "-v", os.devnull], check=True,
                          capture_output=True, text=True).stderr
    lines = text.split("#include <...> search starts here:")[1].split("End of search list.")[0]
    return [os.path.realpath(line.strip()) for line in lines.splitlines() if line.strip()]


def standard_includes(flags, source, root):
    """The <...> names of the headers outside the library that a library header includes itself, in -H order."""
    trace = subprocess.run(["g++", *flags, "-fsyntax-only", "-H", source], check=True,
                           capture_output=True, text=True).stderr
    library = os.path.join(os.path.realpath(root), "svg_writer") + os.sep
    directories = [directory for directory in search_directories("g++", flags)
                   if not library.startswith(directory + os.sep)]
    stack = []  # (depth, path) of the headers open
    names = []
    for line in trace.splitlines():
        match = re.match(r"^(\.+) (.*)$", line)
        if not match:
            continue
        depth, path = len(match.group(1)), os.path.realpath(match.group(2))
        while stack and stack[-1][0] >= depth:
            stack.pop()
        if stack and stack[-1][1].startswith(library) and not path.startswith(library):
            name = next((os.path.relpath(path, directory) for directory in directories
                         if path.startswith(directory + os.sep)), None)
            if name is not None and name not in names:
                names.append(name)
        stack.append((depth, path))
    return names


def write_includes(scratch, name, includes):
    path = os.path.join(scratch, name)
    with open(path, "w") as file:
        file.writelines(f"#include <{include}>\n" for include in includes)
    return path


def short(path):
    match = re.search(r"/c\+\+/\d+/(.*)$", path)
    return f"<{match.group(1)}>" if match else path


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--core", help="pin each compiler process to this core")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--clang", action="store_true")
    parser.add_argument("--headers", action="store_true")
    parser.add_argument("--pulls", action="store_true")
    parser.add_argument("--breakdown", action="store_true")
    parser.add_argument("--root", default=os.path.dirname(HERE))
    args = parser.parse_args()

    prefix = ["taskset", "-c", args.core] if args.core else []
    flags = ["-std=c++17", "-I", os.path.abspath(args.root)]
    compilers = ["g++"] + (["clang++"] if args.clang else [])
    with tempfile.TemporaryDirectory() as scratch:
        library = write_source(scratch, "library.cpp", "svg_writer/svg.hpp")
        yardstick = write_source(scratch, "yardstick.cpp", "fmt/format.h")
        includes = standard_includes(flags, library, args.root)
        standard = write_includes(scratch, "standard.cpp", includes)
        for compiler in compilers:
            ours, theirs, alone = medians(compiler, flags, [library, yardstick, standard], args.runs, prefix)
            print(f"{compiler}: svg.hpp {ours:.3f} s, fmt/format.h {theirs:.3f} s, ratio {ours / theirs:.2f} "
                  f"(median of {args.runs})")
            print(f"{compiler}: lines after the preprocessor: svg.hpp {preprocessed_lines(compiler, flags, library)}, "
                  f"fmt/format.h {preprocessed_lines(compiler, flags, yardstick)}")
            print(f"{compiler}: the {len(includes)} standard and system headers svg.hpp includes, alone: "
                  f"{alone:.3f} s, {preprocessed_lines(compiler, flags, standard)} lines; the library's own code: "
                  f"{ours - alone:.3f} s")

        if args.breakdown:
            singles = [write_includes(scratch, f"single_{index}.cpp", [name]) for index, name in enumerate(includes)]
            others = [write_includes(scratch, f"others_{index}.cpp", [other for other in includes if other != name])
                      for index, name in enumerate(includes)]
            times = medians("g++", flags, [standard, *singles, *others], args.runs, prefix)
            every, single_times, other_times = times[0], times[1:len(includes) + 1], times[len(includes) + 1:]
            print(f"\neach standard header svg.hpp includes, g++, median of {args.runs} "
                  f"(all of them together: {every:.3f} s):")
            print(f"  {'header':24} {'alone':>8} {'lines':>7}  {'saved by leaving it out':>24}")
            for name, single, other, path in sorted(zip(includes, single_times, other_times, singles),
                                                   key=lambda row: row[2]):
                print(f"  <{name}>".ljust(26) + f" {single:7.3f}s {preprocessed_lines('g++', flags, path):7}  "
                      f"{every - other:23.3f}s")

        public = sorted(name for name in os.listdir(os.path.join(args.root, "svg_writer")) if name.endswith(".hpp"))
        if args.headers:
            sources = [write_source(scratch, f"alone_{name}.cpp", f"svg_writer/{name}") for name in public]
            print(f"\neach public header alone, g++, median of {args.runs}:")
            for name, source, seconds in zip(public, sources, medians("g++", flags, sources, args.runs, prefix)):
                print(f"  {name:24} {seconds:.3f} s  {preprocessed_lines('g++', flags, source):6} lines")
        if args.pulls:
            print("\nstandard headers each library header is the first to include (g++ -H, through svg.hpp):")
            for name, paths in pulls(flags, library, args.root).items():
                if paths:
                    print(f"  {name:28} {' '.join(short(path) for path in paths)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
