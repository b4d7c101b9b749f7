#!/bin/sh
# Builds the release and prints the path of its zip: build/win32/release/
# Daymark-<version>.zip with the stripped program and library, the help
# file, the read-me, the licence, the default bitmap and sounds and a sample
# profile (made by the build's daymark_release target).
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$(nproc 2>/dev/null || echo 2)" --target daymark_release
ls "$(pwd)"/build/win32/release/Daymark-*.zip
