"""Reads a WinHelp 3.x help file back, for the tests.

Written apart from the compiler, from the published notes on the format, so that
a misreading of the format in one does not hide in the other. It reads what
Brimvel's help uses and refuses (with FormatError) what it does not understand.
"""

import struct
from dataclasses import dataclass, field

HELP_FILE_MAGIC = 0x00035F3F
BTREE_MAGIC = 0x293B
SYSTEM_MAGIC = 0x036C


class FormatError(Exception):
    pass


# Hash values of the characters of a context name, as the format notes tabulate them.
_HASH_TABLE = bytes.fromhex(
    "00d1d2d3d4d5d6d7d8d9dadbdcdddedf"
    "e0e1e2e3e4e5e6e7e8e9eaebecedeeef"
    "f00bf2f3f4f5f6f7f8f9fafbfcfd0cff"
    "0a0102030405060708090a0b0c0d0e0f"
    "101112131415161718191a1b1c1d1e1f"
    "202122232425262728292a0b0c0d0e0d"
    "101112131415161718191a1b1c1d1e1f"
    "202122232425262728292a2b2c2d2e2f"
    "505152535455565758595a5b5c5d5e5f"
    "606162636465666768696a6b6c6d6e6f"
    "707172737475767778797a7b7c7d7e7f"
    "808182830b85868788898a8b8c8d8e8f"
    "909192939495969798999a9b9c9d9e9f"
    "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf"
    "b0b1b2b3b4b5b6b7b8b9babbbcbdbebf"
    "c0c1c2c3c4c5c6c7c8c9cacbcccdcecf")


def context_hash(name):
    value = 0
    for byte in name.encode("cp1252"):
        signed = _HASH_TABLE[byte] - 256 if _HASH_TABLE[byte] >= 128 else _HASH_TABLE[byte]
        value = (value * 43 + signed) & 0xFFFFFFFF
    return value - (1 << 32) if value >= (1 << 31) else value


@dataclass
class InternalFile:
    name: str
    offset: int
    reserved: int
    used: int
    data: bytes


@dataclass
class Jump:
    hash: int
    text: str


@dataclass
class Topic:
    title: str
    offset: int  # TOPICOFFSET
    number: int
    text: str = ""
    jumps: list = field(default_factory=list)


@dataclass
class HelpFile:
    size: int
    files: dict  # name -> InternalFile, in directory order
    minor: int
    system_records: dict  # record type -> list of bytes
    title: str
    fonts: list  # (face, half points, bold)
    topics: list
    contexts: dict  # hash -> TOPICOFFSET
    context_map: dict  # number -> TOPICOFFSET
    titles: dict  # TOPICOFFSET -> title, from |TTLBTREE
    keywords: dict  # keyword -> list of TOPICOFFSETs

    def topic_at(self, offset):
        for topic in self.topics:
            if topic.offset == offset:
                return topic
        return None


def read_help_file(path):
    with open(path, "rb") as stream:
        data = stream.read()
    return parse_help_file(data)


def parse_help_file(data):
    if len(data) < 16:
        raise FormatError("shorter than the help file header")
    magic, directory_start, free_list, size = struct.unpack_from("<IiiI", data, 0)
    if magic != HELP_FILE_MAGIC:
        raise FormatError(f"magic {magic:#x} is not a help file's")
    if size != len(data):
        raise FormatError(f"header says {size} bytes, the file has {len(data)}")
    if free_list != -1:
        raise FormatError("free lists are not read here")
    directory = _internal_file(data, "directory", directory_start)
    files = {}
    for name_bytes, offset in btree_entries(directory.data, _directory_entry):
        name = name_bytes.decode("ascii")
        files[name] = _internal_file(data, name, offset)
    system = files.get("|SYSTEM")
    if system is None:
        raise FormatError("no |SYSTEM")
    minor, flags, records = _system(system.data)
    fonts = _fonts(files["|FONT"].data) if "|FONT" in files else []
    topics = _topics(files["|TOPIC"].data, minor, flags) if "|TOPIC" in files else []
    return HelpFile(
        size=size,
        files=files,
        minor=minor,
        system_records=records,
        title=_zstring(records[1][0], 0)[0] if 1 in records else "",
        fonts=fonts,
        topics=topics,
        contexts=dict(btree_entries(files["|CONTEXT"].data, lambda d, p: (struct.unpack_from("<iI", d, p), p + 8)))
        if "|CONTEXT" in files else {},
        context_map=_context_map(files["|CTXOMAP"].data) if "|CTXOMAP" in files else {},
        titles=dict(btree_entries(files["|TTLBTREE"].data, _title_entry)) if "|TTLBTREE" in files else {},
        keywords=_keywords(files) if "|KWBTREE" in files else {},
    )


def _internal_file(data, name, offset):
    if offset < 16 or offset + 9 > len(data):
        raise FormatError(f"{name}: file header at {offset} lies outside the file")
    reserved, used, _flags = struct.unpack_from("<IIB", data, offset)
    if used + 9 > reserved:
        raise FormatError(f"{name}: uses {used} bytes of {reserved} reserved")
    if offset + reserved > len(data):
        raise FormatError(f"{name}: reaches past the end of the help file")
    return InternalFile(name, offset, reserved, used, data[offset + 9:offset + 9 + used])


def _zstring(data, position):
    end = data.index(b"\0", position)
    return data[position:end].decode("cp1252"), end + 1


def _directory_entry(data, position):
    end = data.index(b"\0", position)
    return (data[position:end], struct.unpack_from("<I", data, end + 1)[0]), end + 5


def _title_entry(data, position):
    offset = struct.unpack_from("<I", data, position)[0]
    title, position = _zstring(data, position + 4)
    return (offset, title), position


def btree_entries(data, read_entry):
    """Every leaf entry of a B+ tree, in key order; read_entry(data, position) -> (entry, next position)."""
    magic, _flags, page_size, _structure, _zero, _splits, root, _minus_one, pages, levels, count = \
        struct.unpack_from("<HHH16shhhhhhi", data, 0)
    if magic != BTREE_MAGIC:
        raise FormatError(f"B+ tree magic {magic:#x}")
    if 38 + pages * page_size > len(data):
        raise FormatError("B+ tree pages reach past the end of their file")
    page = root
    for _ in range(levels - 1):  # down the leftmost index entries to the first leaf
        page = struct.unpack_from("<h", data, 38 + page * page_size + 4)[0]
    entries = []
    while page != -1:
        start = 38 + page * page_size
        free, number, _previous, following = struct.unpack_from("<Hhhh", data, start)
        position = start + 8
        for _ in range(number):
            entry, position = read_entry(data, position)
            entries.append(entry)
        if position + free > start + page_size:
            raise FormatError("B+ tree page entries overrun their page")
        page = following
    if len(entries) != count:
        raise FormatError(f"B+ tree holds {len(entries)} entries, its header says {count}")
    return entries


def _system(data):
    magic, minor, major, _date, flags = struct.unpack_from("<HHHIH", data, 0)
    if magic != SYSTEM_MAGIC or major != 1:
        raise FormatError("|SYSTEM header")
    if minor <= 16:
        raise FormatError("Windows 3.0 help files are not read here")
    records = {}
    position = 12
    while position + 4 <= len(data):
        kind, length = struct.unpack_from("<HH", data, position)
        records.setdefault(kind, []).append(data[position + 4:position + 4 + length])
        position += 4 + length
    if position != len(data):
        raise FormatError("|SYSTEM records overrun the file")
    return minor, flags, records


def _fonts(data):
    faces, descriptors, faces_at, descriptors_at = struct.unpack_from("<HHHH", data, 0)
    if faces_at >= 12:
        raise FormatError("only the Windows 3.1 font descriptors are read here")
    face_size = (descriptors_at - faces_at) // faces
    names = [data[faces_at + i * face_size:faces_at + (i + 1) * face_size].split(b"\0")[0].decode("cp1252")
             for i in range(faces)]
    fonts = []
    for i in range(descriptors):
        attributes, half_points, _family, face = struct.unpack_from("<BBBH", data, descriptors_at + i * 11)
        fonts.append((names[face], half_points, bool(attributes & 1)))
    return fonts


def _context_map(data):
    count = struct.unpack_from("<H", data, 0)[0]
    if 2 + count * 8 != len(data):
        raise FormatError("|CTXOMAP size does not match its count")
    return dict(struct.unpack_from("<iI", data, 2 + i * 8) for i in range(count))


def _keywords(files):
    data = files["|KWDATA"].data

    def entry(tree, position):
        keyword, position = _zstring(tree, position)
        count, at = struct.unpack_from("<hI", tree, position)
        return (keyword, [struct.unpack_from("<I", data, at + 4 * i)[0] for i in range(count)]), position + 6

    return dict(btree_entries(files["|KWBTREE"].data, entry))


def lz77_expand(data):
    out = bytearray()
    position = 0
    while position < len(data):
        flags = data[position]
        position += 1
        for bit in range(8):
            if position >= len(data):
                break
            if flags & (1 << bit):
                code = struct.unpack_from("<H", data, position)[0]
                position += 2
                distance, length = (code & 0xFFF) + 1, (code >> 12) + 3
                for _ in range(length):
                    out.append(out[-distance])
            else:
                out.append(data[position])
                position += 1
    return bytes(out)


def _topic_blocks(data, flags):
    if flags in (4, 8):
        block_size, expanded_size, expand = (4096 if flags == 4 else 2048), 0x4000, lz77_expand
    elif flags == 0:
        block_size, expanded_size, expand = 4096, 4096 - 12, bytes
    else:
        raise FormatError(f"|SYSTEM flags {flags}")
    blocks = []
    for start in range(0, len(data), block_size):
        raw = data[start:start + block_size]
        expanded = expand(raw[12:])[:expanded_size]
        blocks.append((struct.unpack_from("<iii", raw, 0), expanded))
    return blocks, expanded_size


def _compressed_unsigned_short(data, position):
    if data[position] & 1:
        return struct.unpack_from("<H", data, position)[0] // 2, position + 2
    return data[position] // 2, position + 1


def _compressed_signed_short(data, position):
    if data[position] & 1:
        return struct.unpack_from("<H", data, position)[0] // 2 - 0x4000, position + 2
    return data[position] // 2 - 0x40, position + 1


def _compressed_signed_long(data, position):
    if data[position] & 1:
        return struct.unpack_from("<I", data, position)[0] // 2 - 0x4000000, position + 4
    return struct.unpack_from("<H", data, position)[0] // 2 - 0x4000, position + 2


def _topics(data, minor, flags):
    blocks, expanded_size = _topic_blocks(data, flags)
    topics = []
    position = blocks[0][0][1] if blocks else -1
    characters = {}  # block -> characters counted so far in it
    seen = set()
    while position > 0:
        if position in seen:
            raise FormatError(f"topic link chain loops at {position:#x}")
        seen.add(position)
        block, offset = divmod(position - 12, expanded_size)
        if block >= len(blocks):
            raise FormatError(f"topic link {position:#x} lies past the last block")
        expanded = blocks[block][1]
        size, data2_length, _previous, following, data1_length, kind = struct.unpack_from("<iiiiiB", expanded, offset)
        if offset + size > len(expanded):
            raise FormatError(f"topic link {position:#x} crosses its block")
        if following <= 0:
            break  # the closing link carries nothing
        data1 = expanded[offset + 21:offset + data1_length]
        data2 = expanded[offset + data1_length:offset + size]
        if len(data2) != data2_length:
            raise FormatError(f"topic link {position:#x}: phrase-compressed text is not read here")
        count = characters.setdefault(block, 0)
        if kind == 2:
            topic_number = struct.unpack_from("<i", data1, 12)[0]
            topics.append(Topic(_zstring(data2, 0)[0], block * 0x8000 + count, topic_number))
        elif kind == 0x20:
            if not topics:
                raise FormatError("text before the first topic header")
            characters[block] = count + _display_record(data1, data2, topics[-1])
        else:
            raise FormatError(f"topic link {position:#x}: record type {kind:#x}")
        position = following
    return topics


def _display_record(data1, data2, topic):
    """Adds the record's text and jumps to the topic; returns the characters it counts for offsets."""
    _size, position = _compressed_signed_long(data1, 0)
    length, position = _compressed_unsigned_short(data1, position)
    position += 4  # two unexplained bytes and the paragraph id
    bits = struct.unpack_from("<H", data1, position)[0]
    position += 2
    if bits & 0x0001:
        _, position = _compressed_signed_long(data1, position)
    for bit in (0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040):
        if bits & bit:
            _, position = _compressed_signed_short(data1, position)
    if bits & 0x0100:
        position += 3
    if bits & 0x0200:
        stops, position = _compressed_signed_short(data1, position)
        for _ in range(stops):
            stop, position = _compressed_unsigned_short(data1, position)
            if stop & 0x4000:
                _, position = _compressed_unsigned_short(data1, position)
    strings = data2.split(b"\0")[:-1]
    text = []
    jump = None
    for index, string in enumerate(strings):
        shown = string.decode("cp1252")
        text.append(shown)
        if jump is not None:
            jump.text += shown
        if position >= len(data1):
            raise FormatError("formatting commands end before the text does")
        command = data1[position]
        position += 1
        if command == 0xFF:
            if index != len(strings) - 1:
                raise FormatError("the end command comes before the last string")
            break
        if command == 0x80:
            position += 2
        elif command in (0x81, 0x82):
            text.append("\n")
        elif command == 0x83:
            text.append("\t")
        elif command in (0xE2, 0xE3, 0xE6, 0xE7):
            jump = Jump(struct.unpack_from("<i", data1, position)[0], "")
            topic.jumps.append(jump)
            position += 4
        elif command == 0x89:
            jump = None
        else:
            raise FormatError(f"formatting command {command:#x} is not read here")
    else:
        raise FormatError("the text ends without the end command")
    if position != len(data1):
        raise FormatError("formatting commands go on after the end command")
    topic.text += "".join(text)
    return length
