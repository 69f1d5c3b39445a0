"""The internal files beside |TOPIC: the help file's settings, fonts and look-up tables."""

import struct

from btree import build_btree
from contexthash import context_hash
from helpsource import ENCODING
from styles import FONTS

SYSTEM_MAGIC = 0x036C
VERSION_MINOR_31 = 21  # the format of the Windows 3.1 help compiler
VERSION_MAJOR = 1
FLAGS_LZ77_4K_BLOCKS = 4

SYSTEM_TITLE = 1
SYSTEM_CONTENTS = 3
SYSTEM_WINDOW = 6

WINDOW_NAME_VALID = 0x0002
WINDOW_CAPTION_VALID = 0x0004
FACE_NAME_SIZE = 20


def _padded(text, size):
    encoded = text.encode(ENCODING)
    if len(encoded) >= size:
        raise ValueError(f"'{text}' is longer than {size - 1} characters")
    return encoded + bytes(size - len(encoded))


def _record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def system_file(title, contents_offset):
    # Generation date 0: the same source always gives the same file.
    header = struct.pack("<HHHIH", SYSTEM_MAGIC, VERSION_MINOR_31, VERSION_MAJOR, 0, FLAGS_LZ77_4K_BLOCKS)
    # The main window, named so that its caption is the help file's title.
    window = (struct.pack("<H", WINDOW_NAME_VALID | WINDOW_CAPTION_VALID) + bytes(10)
              + _padded("main", 9) + _padded(title, 51)
              + struct.pack("<hhhhhII", 0, 0, 0, 0, 0, 0, 0))
    return (header
            + _record(SYSTEM_TITLE, title.encode(ENCODING) + b"\0")
            + _record(SYSTEM_CONTENTS, struct.pack("<I", contents_offset))
            + _record(SYSTEM_WINDOW, window))


def font_file():
    faces = []
    for font in FONTS:
        if font.face not in faces:
            faces.append(font.face)
    faces_at = 8
    descriptors_at = faces_at + FACE_NAME_SIZE * len(faces)
    data = struct.pack("<HHHH", len(faces), len(FONTS), faces_at, descriptors_at)
    data += b"".join(_padded(face, FACE_NAME_SIZE) for face in faces)
    for font in FONTS:
        data += struct.pack("<BBBH", 1 if font.bold else 0, font.half_points, font.family, faces.index(font.face))
        data += bytes(font.colour) + bytes(3)
    return data


def context_file(topics, offsets):
    entries = sorted((context_hash(t.name), offset) for t, offset in zip(topics, offsets))
    return build_btree("L4", [struct.pack("<iI", h, offset) for h, offset in entries])


def context_map_file(topics, offsets):
    entries = sorted((t.number, offset) for t, offset in zip(topics, offsets))
    return struct.pack("<H", len(entries)) + b"".join(struct.pack("<iI", n, o) for n, o in entries)


def title_file(topics, offsets):
    entries = sorted(zip(offsets, topics), key=lambda pair: pair[0])
    return build_btree("Lz", [struct.pack("<I", offset) + t.title.encode(ENCODING) + b"\0" for offset, t in entries])


def keyword_files(topics, offsets):
    """Returns |KWBTREE, |KWDATA and |KWMAP: the index of keywords the viewer's Index shows."""
    places = {}
    for topic, offset in zip(topics, offsets):
        for keyword in topic.keywords:
            places.setdefault(keyword.lower(), (keyword, []))[1].append(offset)
    tree_entries = []
    data = b""
    for _, (keyword, topic_offsets) in sorted(places.items()):
        tree_entries.append(keyword.encode(ENCODING) + b"\0" + struct.pack("<hI", len(topic_offsets), len(data)))
        data += b"".join(struct.pack("<I", offset) for offset in topic_offsets)
    # One leaf page, whose first keyword is keyword number 0.
    keyword_map = struct.pack("<IH", 0, 0)
    return build_btree("F24", tree_entries), data, keyword_map
