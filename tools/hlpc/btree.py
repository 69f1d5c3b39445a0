"""B+ trees as the help file stores its directory and its look-up tables.

Brimvel's tables are small: each tree is one leaf page, which is then also the
root. A table that outgrows its page is refused rather than split.
"""

import struct

MAGIC = 0x293B
FLAG_ALWAYS = 0x0002
FLAG_DIRECTORY = 0x0400
NO_PAGE = -1


class TreeTooLarge(Exception):
    pass


def build_btree(structure, entries, page_size=0x0800, directory=False):
    """structure: the tree's entry description ("z4", "L4"...); entries: encoded, in key order."""
    body = b"".join(entries)
    free = page_size - 8 - len(body)
    if free < 0:
        raise TreeTooLarge(f"{len(entries)} entries of a '{structure}' tree need more than one {page_size}-byte page")
    leaf = struct.pack("<Hhhh", free, len(entries), NO_PAGE, NO_PAGE) + body + bytes(free)
    flags = FLAG_ALWAYS | (FLAG_DIRECTORY if directory else 0)
    header = struct.pack("<HHH16shhhhhhi", MAGIC, flags, page_size, structure.encode("ascii"),
                         0,        # must be zero
                         0,        # page splits
                         0,        # root page: the leaf
                         -1,       # must be -1
                         1,        # pages
                         1,        # levels
                         len(entries))
    return header + leaf
