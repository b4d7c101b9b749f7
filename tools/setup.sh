#!/bin/sh
# Installs the Debian packages that both builds and the tests need, only
# those that are missing. Quiet when everything is there.
set -e

need=""
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

for pkg in cmake g++ make mingw-w64 g++-mingw-w64-i686-posix wine wine32:i386 libfreetype6:i386 fonts-wine xvfb \
           x11-utils fonts-liberation imagemagick clang libclang-rt-14-dev googletest gcc-multilib \
           python3 python3-icalendar python3-dateutil python3-recurring-ical-events tzdata; do
    have "$pkg" || need="$need $pkg"
done
[ -z "$need" ] && exit 0

as_root=""
if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || { echo "setup: need root or sudo to install:$need" >&2; exit 1; }
    as_root="sudo"
fi

echo "setup: installing:$need"
case "$need" in
    *:i386*) dpkg --print-foreign-architectures | grep -qx i386 || $as_root dpkg --add-architecture i386 ;;
esac
$as_root apt-get update -qq
DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y -qq $need >/dev/null
echo "setup: done"
