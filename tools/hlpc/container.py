"""The help file's own file system: a header, the internal files, and their directory.

Each internal file is a 9-byte file header (space reserved, space used, flags)
followed by its bytes. The directory is itself an internal file: a B+ tree of
file names and offsets, found through the help file header.
"""

import struct

from btree import build_btree

HELP_FILE_MAGIC = 0x00035F3F
HEADER_SIZE = 16
FILE_HEADER_SIZE = 9
FILE_FLAGS = 4
NO_FREE_LIST = -1
DIRECTORY_PAGE_SIZE = 0x0400


def _internal_file(data):
    return struct.pack("<IIB", FILE_HEADER_SIZE + len(data), len(data), FILE_FLAGS) + data


def build_help_file(files):
    """files: internal file name -> bytes. Returns the whole help file."""
    body = b""
    directory = []
    for name in sorted(files, key=lambda n: n.encode("ascii")):
        directory.append(name.encode("ascii") + b"\0" + struct.pack("<I", HEADER_SIZE + len(body)))
        body += _internal_file(files[name])
    directory_at = HEADER_SIZE + len(body)
    body += _internal_file(build_btree("z4", directory, DIRECTORY_PAGE_SIZE, directory=True))
    header = struct.pack("<IiiI", HELP_FILE_MAGIC, directory_at, NO_FREE_LIST, HEADER_SIZE + len(body))
    return header + body
