#!/bin/sh
# Builds the release: build/release/Daymark/ with the program, its library,
# the default bitmap and sounds and a sample profile, and Daymark.zip of it.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc 2>/dev/null || echo 2)" --target daymark daymark_dll
release=build/release/Daymark
rm -rf build/release
mkdir -p "$release"
cp build/win32/bin/daymark.exe build/win32/bin/DAYMARK.DLL resources/defaults/* "$release/"
cp resources/sample.ini "$release/daymark.ini"
(cd build/release && cmake -E tar cf Daymark.zip --format=zip Daymark)
echo "$(pwd)/build/release/Daymark.zip"
