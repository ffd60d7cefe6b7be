#!/usr/bin/env bash
# The Windows form of the library, built with MinGW and run under Wine: every
# header compiled after a whole <windows.h> (no NOMINMAX), the demo built for
# Windows writing the same bytes as the demo built for Linux from the same
# source, and windows_test.exe saving and streaming files. .ci/run calls it;
# the packages come from `scripts/install-test-packages --windows`.
#   tests/windows/run.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
# Wine's server for this prefix lingers a few seconds after the last program: waited for.
trap 'WINEPREFIX="$work/wine" wineserver -w 2>/dev/null || true; rm -rf "$work"' EXIT

mingw=x86_64-w64-mingw32-g++-posix
flags=(-std=c++17 -Wall -Wextra -Wpedantic -Werror -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast
  -I"$source_dir")
jobs=$(nproc)

# The POSIX form's own headers are left out: only POSIX systems include them.
echo "+ each header alone after <windows.h>, with $mingw"
(cd "$source_dir" && find svg_writer -name '*.hpp' | grep -vE '/(posix_file|file_posix|file_linux)\.hpp$' | sort) |
  xargs -P "$jobs" -I{} "$mingw" "${flags[@]}" -fsyntax-only -include windows.h '-DSVG_WRITER_HEADER=<{}>' \
    "$source_dir/tests/strict_warnings/one_header.cpp"

echo "+ every header with <windows.h> after them"
echo '#include <windows.h>' |
  "$mingw" "${flags[@]}" -include "$source_dir/svg_writer/svg.hpp" -x c++ -fsyntax-only -

echo "+ the demo and windows_test.exe, with $mingw"
"$mingw" "${flags[@]}" -O1 -static "$source_dir/demo/main_1.0.0.cpp" -o "$work/demo.exe" &
demo_build=$!
"$mingw" "${flags[@]}" -O1 -static "$source_dir/tests/windows/windows_test.cpp" -o "$work/windows_test.exe" &
test_build=$!
g++ "${flags[@]}" -O1 "$source_dir/demo/main_1.0.0.cpp" -o "$work/demo"
wait "$demo_build"
wait "$test_build"

export WINEPREFIX="$work/wine" WINEDEBUG=-all HOME="$work"
mkdir "$work/linux" "$work/windows" "$work/tests"
(cd "$work/linux" && "$work/demo")
(cd "$work/windows" && wine "$work/demo.exe")
echo "+ the demo's bytes, Windows against Linux"
cmp "$work/linux/my_svg.svg" "$work/windows/my_svg.svg"
echo "same $(wc -c <"$work/linux/my_svg.svg") bytes"

echo "+ windows_test.exe under wine"
(cd "$work/tests" && wine "$work/windows_test.exe")
