#!/usr/bin/env python3
"""Independent reader and writer of folder archives for the archive tests.

  archives.py list ARCHIVE        one line per entry: name, method, date,
                                  extra and comment lengths, size, data hex
  archives.py make FOLDER OUTSIDE writes the test archives into FOLDER;
                                  OUTSIDE is a folder no entry may reach
"""
import os
import struct
import sys
import zipfile


def list_archive(path):
    with zipfile.ZipFile(path) as z:
        for info in z.infolist():
            data = z.read(info)
            print("%s\t%d\t%s\t%d\t%d\t%d\t%s" % (
                info.filename, info.compress_type, "-".join(map(str, info.date_time)),
                len(info.extra), len(info.comment), info.file_size, data.hex()))


def write(path, entries):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (1980, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)


def patch(path, offset_local, offset_central, value):
    """Overwrites a 32-bit field of the first entry's local and central headers."""
    raw = bytearray(open(path, "rb").read())
    local = raw.find(b"PK\x03\x04")
    central = raw.find(b"PK\x01\x02")
    struct.pack_into("<I", raw, local + offset_local, value)
    struct.pack_into("<I", raw, central + offset_central, value)
    open(path, "wb").write(bytes(raw))


def make(folder, outside):
    j = lambda name: os.path.join(folder, name)
    write(j("mixed.zip"), [("a/b.txt", b"slash"), ("c\\d.txt", b"backslash"), ("e\\empty.txt", b""),
                           ("f/", b""), ("g\\h\\i.txt", b"deep")])
    write(j("slip.zip"), [("ok.txt", b"fine"), ("..\\evil.txt", b"x"), ("a/../../evil2.txt", b"x")])
    write(j("absolute.zip"), [(os.path.join(outside, "abs.txt"), b"x"), ("ok.txt", b"fine")])
    write(j("drive.zip"), [("C:\\evil.txt", b"x")])
    write(j("crc.zip"), [("data.txt", b"checksum me " * 100)])
    patch(j("crc.zip"), 14, 16, 0x12345678)
    write(j("liar.zip"), [("big.txt", b"more than stated " * 100)])
    patch(j("liar.zip"), 22, 24, 10)
    write(j("bomb.zip"), [("zeros.bin", bytes(8 << 20))])
    open(j("empty.zip"), "wb").write(b"PK\x05\x06" + bytes(18))
    open(j("garbage.zip"), "wb").write(b"this is not an archive at all" * 10)


if __name__ == "__main__":
    if sys.argv[1] == "list":
        list_archive(sys.argv[2])
    else:
        make(sys.argv[2], sys.argv[3])
