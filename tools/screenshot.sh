#!/bin/sh
# screenshot.sh BUILD_DIR OUT_DIR: inside a Wine session (tools/with-wine),
# captures Daymark in both layouts inside Wine's virtual desktop into PNG
# files and prints their paths.
set -e
build="$1"; out="$(cd "$2" && pwd)"
for layout in 0 1; do
    profile="$out/layout$layout.ini"
    tools/demo-profile.sh "$profile"
    # Without the tray the time-out ends the program rather than hiding it.
    printf 'AltLayout=%s\nUseTray=0\n' "$layout" >> "$profile"
    winprofile="$(winepath -w "$profile")"
    wine explorer /desktop=daymark$layout,640x480 "$build/bin/daymark.exe" "$winprofile" 8 \
        >/dev/null 2>&1 &
    pid=$!
    sleep 4
    import -window root -crop 640x480+0+0 "$out/daymark-layout$layout.png" 2>/dev/null || true
    wait $pid 2>/dev/null || true
    echo "$out/daymark-layout$layout.png"
done
