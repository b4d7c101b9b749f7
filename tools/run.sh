#!/bin/sh
# Builds everything for Win32 and reports what was built. Once the main
# window exists this starts Daymark under Wine with the demo profile.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs"
echo "Built:"
find build/win32 -maxdepth 3 \( -name '*.exe' -o -name '*.dll' \) -newer CMakeLists.txt | sort
