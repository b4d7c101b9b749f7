"""The release zip as a user gets it. Unpacks it into a fresh folder whose
path has blanks, checks what it holds (the stripped program and library,
the help file, the read-me and the licence with Windows line ends), turns
sounds and the background bitmap on in its own daymark.ini, runs the
program there under Wine with no command line (release_probe), and checks
from outside which files of the folder the program opened and that it saved
its profile beside itself."""
import argparse
import ctypes
import os
import shutil
import struct
import subprocess
import sys
import time
import zipfile

IN_OPEN, IN_CLOSE_WRITE, IN_MOVED_TO = 0x20, 0x08, 0x80
SOUNDS = ["today.wav", "tomorrow.wav", "other.wav", "click.wav", "rachet.wav", "hollow.wav", "clunk.wav"]
EXPECTED = ["daymark.exe", "DAYMARK.DLL", "DAYMARK.HLP", "DAYMARK.CNT", "README.TXT", "LICENSE.TXT", "daymark.ini",
            "wood.bmp"] + SOUNDS

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message)


def section_names(data):
    """The section names of a PE file; a long name ("/n") is looked up in the
    string table after the symbols."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        return None, []
    _, sections, _, symbols_at, symbols, optional = struct.unpack_from("<HHIIIH", data, pe + 4)
    names = []
    for i in range(sections):
        name = data[pe + 24 + optional + 40 * i:pe + 24 + optional + 40 * i + 8].rstrip(b"\0")
        if name.startswith(b"/"):
            at = symbols_at + 18 * symbols + int(name[1:])
            name = data[at:data.index(b"\0", at)]
        names.append(name)
    return symbols, names


def is_stripped(data):
    """No symbols and no debug sections in a PE file."""
    symbols, names = section_names(data)
    return symbols == 0 and names and not any(n.startswith(b".debug") for n in names)


def has_windows_lines(data):
    return data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n") and b"\r\r" not in data


def check_contents(folder, help_file):
    names = sorted(os.listdir(folder))
    check(names == sorted(EXPECTED), "the release holds %s" % names)
    for binary in ("daymark.exe", "DAYMARK.DLL"):
        with open(os.path.join(folder, binary), "rb") as f:
            check(is_stripped(f.read()), "%s is stripped" % binary)
    with open(os.path.join(folder, "README.TXT"), "rb") as f:
        read_me = f.read()
    check(has_windows_lines(read_me), "README.TXT has Windows line ends")
    check(read_me.startswith(b"DAYMARK USER'S GUIDE\r\n"), "README.TXT starts with the guide's title")
    for mark in (b"**", b"`", b"](", b"<!--", b"\n#"):
        check(mark not in read_me, "README.TXT has no Markdown mark %r" % mark)
    with open(os.path.join(folder, "LICENSE.TXT"), "rb") as f:
        licence = f.read()
    check(has_windows_lines(licence), "LICENSE.TXT has Windows line ends")
    check(b"MIT License" in licence and b"Copyright (c) 2026 the Daymark authors" in licence,
          "LICENSE.TXT is the MIT licence of the Daymark authors")
    with open(os.path.join(folder, "DAYMARK.HLP"), "rb") as f, open(help_file, "rb") as built:
        check(f.read() == built.read(), "the release's help file is the one built")


def turn_on_sound_and_bitmap(profile):
    """Also adds an event of today, so that the start-up sound plays on any
    day: the sample's holidays leave weeks of the year without one in the
    look-ahead."""
    with open(profile, "rb") as f:
        lines = f.read().decode("cp1252").split("\r\n")
    lines = [line for line in lines if not line.lower().startswith(("usesound=", "usebitmap="))]
    at = lines.index("[General]") + 1
    lines[at:at] = ["UseSound=1", "UseBitmap=1"]
    items = [i for i, line in enumerate(lines) if line.startswith("Item")]
    lines.insert(items[-1] + 1, "Item%d=%s Release check" % (len(items), time.strftime("%m/%d/%Y")))
    with open(profile, "wb") as f:
        f.write("\r\n".join(lines).encode("cp1252"))


class FileWatch:
    """The names of files opened and written in one folder, from inotify."""

    def __init__(self, folder):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, folder.encode(),
                                                      IN_OPEN | IN_CLOSE_WRITE | IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), "inotify")

    def events(self):
        seen = []
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return seen
            at = 0
            while at < len(data):
                _, mask, _, length = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + length].rstrip(b"\0").decode()
                seen.append((mask, name))
                at += 16 + length


def main():
    parser = argparse.ArgumentParser()
    for option in ("--zip", "--probe", "--wine-run", "--prefix", "--work", "--help-file"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    with zipfile.ZipFile(args.zip) as archive:
        archive.extractall(args.work)
    folder = os.path.join(args.work, "Daymark")
    check_contents(folder, args.help_file)
    turn_on_sound_and_bitmap(os.path.join(folder, "daymark.ini"))

    watch = FileWatch(folder)
    environment = dict(os.environ, DAYMARK_RELEASE_FOLDER="Z:" + folder.replace("/", "\\"))
    probe = subprocess.run([args.wine_run, args.prefix, args.probe], env=environment, timeout=300)
    check(probe.returncode == 0, "the program ran, found its library and showed its help")

    events = watch.events()
    print("files opened or written in the folder: %s" % sorted({name for _, name in events if name}))
    opened = {name for mask, name in events if mask & IN_OPEN}
    written = {name for mask, name in events if mask & (IN_CLOSE_WRITE | IN_MOVED_TO)}
    check("wood.bmp" in opened, "the background bitmap was read from the program's folder")
    check(opened & set(SOUNDS), "a sound was played from the program's folder")
    check("DAYMARK.HLP" in opened, "the help file was read from the program's folder")
    check("daymark.ini" in written, "the profile was saved beside the program (written: %s)" % sorted(written))
    with open(os.path.join(folder, "daymark.ini"), "rb") as f:
        profile = f.read().decode("cp1252")
    for key in ("UseSound=1", "UseBitmap=1", "Item0=01/01/0000 New Year's Day", "Release check", "DialogBack=",
                "LookAhead=clunk.wav"):
        check(key in profile, "the saved profile holds %s" % key)
    print("%d passed, %d failed" % (1 if not failures else 0, 1 if failures else 0))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
