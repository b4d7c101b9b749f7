#!/bin/sh
# Builds both trees and runs every test: the native core under the
# sanitizers with a short run of every fuzz target, then everything under
# Wine, then the date-sensitive tests with the clock moved to the turns of
# the calendar.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

# Fuzz smoke: every target of fuzz/ for a bounded number of inputs from its
# seeds; what it finds new goes to the build tree, never into the seeds.
tools/fuzz.sh -runs=20000

cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
tools/check-sizes.sh build/win32/bin/DAYMARK.DLL 96
tools/check-sizes.sh build/win32/bin/daymark.exe 180
tools/with-wine build/win32 ctest --preset win32

# The date-sensitive tests again at the turns of the calendar.
tools/clock-sweep.sh build/win32
