#!/bin/sh
# full_disk.sh RUNNER PREFIX PROGRAM: mounts a small tmpfs (as root only),
# runs the full-disk test on it under Wine and unmounts it. Exits 77 (a
# skip for CTest) where no disk can be mounted.
runner="$1"; prefix="$2"; program="$3"
[ "$(id -u)" = 0 ] || { echo "full disk: not root, skipped"; exit 77; }
disk="$(mktemp -d /tmp/daymark-full-disk.XXXXXX)"
if ! mount -t tmpfs -o size=192k tmpfs "$disk" 2>/dev/null; then
    rmdir "$disk"
    echo "full disk: cannot mount a tmpfs here, skipped"
    exit 77
fi
DAYMARK_FULL_DISK="Z:$(echo "$disk" | tr / '\\')" "$runner" "$prefix" "$program" --gtest_filter='FullDisk.*'
status=$?
umount "$disk"
rmdir "$disk"
exit $status
