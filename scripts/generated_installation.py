#!/usr/bin/env python3
"""Generated messenger installations of any size, for the benchmarks and the demo's
screenshots of the window at work: chats of 1-4 KB, a contact database with its index (its
bytes random, unless left out for a real one written apart) and bookmarks.

    scripts/generated_installation.py FOLDER CHATS [--no-database]
"""
import os
import random
import sys

WORDS = "hello ICQ are you there uh-oh see you tomorrow ok lol bye".split()
DATABASE_BYTES = 5 << 20


def chat_text(rng, size):
    lines = []
    length = 0
    while length < size:
        line = "[%02d:%02d] %s\r\n" % (rng.randrange(24), rng.randrange(60), " ".join(rng.choice(WORDS) for _ in range(8)))
        lines.append(line)
        length += len(line)
    return "".join(lines)[:size].encode("ascii")


def database_bytes(rng, size):
    records = bytearray()
    while len(records) < size:
        record = ("UIN%09d|nick%d|" % (rng.randrange(10**9), rng.randrange(1000))).encode("ascii")
        records += record.ljust(64, b"\0")
    return bytes(records[:size])


def make_installation(folder, chats, database=True):
    """An installation as the messenger leaves it: chats of 1-4 KB, one large contact
    database with its index (unless database is false), and bookmarks; the files written,
    as (name in the folder, bytes)."""
    rng = random.Random(chats)
    for sub in ("Chats", "2000a", "Bookmark"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    with open(os.path.join(folder, "ICQ.exe"), "wb") as program:
        program.write(b"Stand-in for ICQ.exe\r\n")
    files = []
    for index in range(chats):
        files.append((os.path.join("Chats", "chat%05d.txt" % index), chat_text(rng, rng.randrange(1024, 4097))))
    if database:
        files.append((os.path.join("2000a", "123456789.dat"), database_bytes(rng, DATABASE_BYTES)))
        files.append((os.path.join("2000a", "123456789.idx"), database_bytes(rng, 64 * 1024)))
    files.append((os.path.join("Bookmark", "Links.htm"), b'<a href="http://www.example.org/">Example</a>\r\n'))
    for name, data in files:
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    return files


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "--no-database"):
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    written = make_installation(sys.argv[1], int(sys.argv[2]), len(sys.argv) == 3)
    print("%d files, %.1f MB, in %s" % (len(written), sum(len(data) for _, data in written) / 1e6, sys.argv[1]))
