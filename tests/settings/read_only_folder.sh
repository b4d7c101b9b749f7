#!/bin/sh
# read_only_folder.sh RUNNER PREFIX PROGRAM: makes a folder in which no file
# can be created but whose profiles (daymark.ini, kept.ini and kept.ini.bak)
# can be written, runs the read-only folder test under Wine in it and takes
# it down. A user other than root gets a folder without write permission;
# root, whom permissions do not stop, a read-only tmpfs with writable files
# mounted over those names. Exits 77 (a skip for CTest) where neither works.
runner="$1"; prefix="$2"; program="$3"
files="daymark.ini kept.ini kept.ini.bak"
base="$(mktemp -d /tmp/daymark-read-only.XXXXXX)"
folder="$base/folder"
mkdir "$folder" "$base/files"
if [ "$(id -u)" != 0 ]; then
    for name in $files; do : > "$folder/$name"; done
    chmod 555 "$folder"
elif mount -t tmpfs -o size=64k tmpfs "$folder" 2>/dev/null; then
    for name in $files; do : > "$folder/$name"; : > "$base/files/$name"; done
    mount -o remount,ro "$folder"
    for name in $files; do mount --bind "$base/files/$name" "$folder/$name"; done
else
    rm -rf "$base"
    echo "read-only folder: cannot mount a tmpfs here, skipped"
    exit 77
fi
DAYMARK_READ_ONLY_FOLDER="Z:$(echo "$folder" | tr / '\\')" "$runner" "$prefix" "$program" \
    --gtest_filter='ReadOnlyFolder.*'
status=$?
if [ "$(id -u)" = 0 ]; then
    for name in $files; do umount "$folder/$name"; done
    umount "$folder"
else
    chmod 755 "$folder"
fi
rm -rf "$base"
exit $status
