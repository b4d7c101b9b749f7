#!/bin/sh
# Builds Daymark and starts it under Wine with a demo profile whose events
# lie around today. With no display it runs on Xvfb with a time-out, saves a
# screenshot of each layout and prints their paths.
set -e
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" --target daymark daymark_dll

demo="build/win32/demo"
mkdir -p "$demo"
[ -f "$demo/daymark.ini" ] || tools/demo-profile.sh "$demo/daymark.ini"
profile="$(cd "$demo" && pwd)/daymark.ini"

if [ -n "$DISPLAY" ]; then
    exec tools/with-wine build/win32 sh -c \
        'wine build/win32/bin/daymark.exe "$(winepath -w "$1")"' sh "$profile"
fi
exec tools/with-wine build/win32 tools/screenshot.sh build/win32 "$demo"
