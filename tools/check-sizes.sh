#!/bin/sh
# check-sizes.sh FILE LIMIT_KB: reports the stripped size of a built binary
# and fails when it is above its limit, so that nothing brings the C++
# runtime back unnoticed.
set -e
file="$1"; limit_kb="$2"
[ -f "$file" ] || { echo "check-sizes: $file is missing" >&2; exit 1; }
stripped="$(mktemp)"
trap 'rm -f "$stripped"' EXIT
i686-w64-mingw32-strip -o "$stripped" "$file"
size=$(wc -c <"$stripped")
kb=$(( (size + 1023) / 1024 ))
name="$(basename "$file")"
if [ "$size" -gt $(( limit_kb * 1024 )) ]; then
    echo "size: $name is $kb KB stripped, above its limit of $limit_kb KB" >&2
    exit 1
fi
echo "size: $name $kb KB stripped (limit $limit_kb KB)"
