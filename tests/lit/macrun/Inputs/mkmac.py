"""Writes small compiled macro files around hand-written code bytes.

    mkmac.py OUT CODE [--entries MAIN LOADED PURGED MENU] [--public NAME ADDRESS]... [--image]
    mkmac.py --list FILE     one file per line of FILE, each line the arguments above (# comments)

CODE is hexadecimal bytes ("A4 97"). Entry points default to Main at 0 and the others
undefined (-1). --image writes the 4003-byte configuration image head (all settings zero)
instead of the 50-byte header; it has no publics block.
"""
import shlex
import struct
import sys


def header_bytes(kind, entries, sections, size):
    head = bytearray(size)
    head[0:10] = b"\xff\xffPruvi" + struct.pack("<H", 12465) + bytes([kind])
    head[10:26] = struct.pack("<4i", *entries)
    for i, (length, offset) in enumerate(sections):
        head[26 + 6 * i:32 + 6 * i] = struct.pack("<HI", length, offset)
    return head


def publics_block(publics):
    entries = b""
    for name, address in publics:
        raw = name.encode()
        entries += struct.pack("<HHB", len(raw) + 12, address, 0) + bytes(8) + bytes([len(raw)]) + raw
    return struct.pack("<HH", len(entries) + 4, len(publics)) + entries


def build(code, entries=(0, -1, -1, -1), publics=(), image=False):
    block = b"" if image else publics_block(publics) if publics else b""
    sections = [(0, 0), (len(block), 0), (len(code), len(block)), (0, 0)]
    head = header_bytes(1 if image else 0, entries, sections, 4003 if image else 50)
    return bytes(head) + block + bytes(code)


def make(argv):
    out, code = argv[1], bytes.fromhex(argv[2])
    entries, publics, image = (0, -1, -1, -1), [], False
    i = 3
    while i < len(argv):
        if argv[i] == "--entries":
            entries = tuple(int(v) for v in argv[i + 1:i + 5])
            i += 5
        elif argv[i] == "--public":
            publics.append((argv[i + 1], int(argv[i + 2], 0)))
            i += 3
        elif argv[i] == "--image":
            image = True
            i += 1
        else:
            sys.exit("mkmac.py: unknown argument " + argv[i])
    with open(out, "wb") as f:
        f.write(build(code, entries, publics, image))


def main(argv):
    if argv[1] != "--list":
        make(argv)
        return
    for line in open(argv[2]):
        words = shlex.split(line, comments=True)
        if words:
            make([argv[0]] + words)


if __name__ == "__main__":
    main(sys.argv)
