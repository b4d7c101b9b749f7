#!/bin/sh
# Builds both trees and runs every test: the native core under the
# sanitizers with a short fuzzing run, then everything under Wine.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

# Fuzz smoke: a bounded run over the committed seeds; what it finds new
# goes to the build tree, never into the seeds.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
mkdir -p build/fuzz/found
if ! build/fuzz/fuzz/dib_header_fuzz -runs=20000 -seed=1 build/fuzz/found fuzz/corpus \
        >build/fuzz/smoke.log 2>&1; then
    cat build/fuzz/smoke.log
    exit 1
fi
tail -n 1 build/fuzz/smoke.log
mkdir -p build/fuzz/found-ics
if ! build/fuzz/fuzz/ics_reader_fuzz -runs=20000 -seed=1 build/fuzz/found-ics fuzz/corpus/ics \
        >build/fuzz/smoke-ics.log 2>&1; then
    cat build/fuzz/smoke-ics.log
    exit 1
fi
tail -n 1 build/fuzz/smoke-ics.log

cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
tools/check-sizes.sh build/win32/bin/DAYMARK.DLL 80
tools/check-sizes.sh build/win32/bin/daymark.exe 128
tools/with-wine build/win32 ctest --preset win32
