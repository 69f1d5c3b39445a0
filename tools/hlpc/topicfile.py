"""Lays the topics out as the |TOPIC internal file of a WinHelp 3.1 help file.

|TOPIC is a row of 4 KiB topic blocks, each a 12-byte block header followed by
LZ77 data. The data is a chain of topic links (a topic header, then one display
record per paragraph), addressed by TOPICPOS = 12 + block * 0x4000 + offset in
the expanded block. Help files without compression address blocks differently
in different viewers; expanded blocks of 16 KiB are read alike by all, so the
data is stored as LZ77 that holds only literals.

Every topic starts a fresh block and no link crosses a block boundary. So the
TOPICOFFSET of a topic (block * 0x8000 plus the characters before it in its
block) is exactly block * 0x8000, whatever a viewer counts inside a block.

Readers stop at the link whose successor is -1 without reading it, so the chain
ends with an empty topic header of its own.
"""

import struct
from dataclasses import dataclass

from helpsource import ENCODING
from textrecords import RECORD_DISPLAY, display_record

RECORD_TOPIC_HEADER = 0x02
BLOCK_SIZE = 4096
BLOCK_HEADER_SIZE = 12
LINK_HEADER_SIZE = 21
TOPIC_HEADER_SIZE = 28
EXPANDED_BLOCK_SIZE = 0x4000
NONE = -1


def literal_lz77(data):
    """LZ77 as the help file uses it, with every flag bit clear: eight literals per flag byte."""
    return b"".join(b"\0" + data[i:i + 8] for i in range(0, len(data), 8))


def literal_capacity(room):
    """How many bytes literal_lz77 fits into room bytes."""
    groups, rest = divmod(room, 9)
    return groups * 8 + max(rest - 1, 0)


BLOCK_CAPACITY = literal_capacity(BLOCK_SIZE - BLOCK_HEADER_SIZE)


@dataclass
class _Link:
    kind: int
    data1: bytes
    data2: bytes
    topic: int  # index of the topic it belongs to; None for the closing link
    block: int = 0
    offset: int = 0
    header: bytes = b""

    @property
    def size(self):
        return LINK_HEADER_SIZE + len(self.data1) + len(self.data2)

    @property
    def position(self):
        return BLOCK_HEADER_SIZE + self.block * EXPANDED_BLOCK_SIZE + self.offset


@dataclass
class TopicFile:
    data: bytes
    offsets: list  # TOPICOFFSET of each topic, in source order


class LayoutError(Exception):
    pass


def build_topic_file(topics):
    links = []
    headers = []
    for number, topic in enumerate(topics):
        # The topic header's fields need the positions of the links: filled in after placing.
        headers.append(_Link(RECORD_TOPIC_HEADER, bytes(TOPIC_HEADER_SIZE), topic.title.encode(ENCODING) + b"\0", number))
        links.append(headers[-1])
        for paragraph in topic.paragraphs:
            data1, data2 = display_record(paragraph)
            links.append(_Link(RECORD_DISPLAY, data1, data2, number))
    closing = _Link(RECORD_TOPIC_HEADER, struct.pack("<iiiiiii", 0, NONE, NONE, NONE, NONE, NONE, NONE), b"", None)
    links.append(closing)
    blocks = _place(links, topics)
    _fill_topic_headers(links, headers + [closing])
    _fill_chain(links)
    return TopicFile(_write_blocks(blocks), [header.block * 0x8000 for header in headers])


def _place(links, topics):
    blocks = []
    used = BLOCK_CAPACITY
    for link in links:
        if link.size > BLOCK_CAPACITY:
            topic = topics[link.topic]
            raise LayoutError(f"a paragraph of topic '{topic.name}' is longer than a topic block "
                              f"({link.size} of {BLOCK_CAPACITY} bytes): split it")
        starts_topic = link.kind == RECORD_TOPIC_HEADER and link.topic is not None
        if starts_topic or used + link.size > BLOCK_CAPACITY:
            blocks.append([])
            used = 0
        link.block = len(blocks) - 1
        link.offset = used
        blocks[-1].append(link)
        used += link.size
    return blocks


def _fill_topic_headers(links, headers):
    for number, (header, next_header) in enumerate(zip(headers, headers[1:])):
        own = [link for link in links if link.topic == number]
        records = [link for link in own if link.kind == RECORD_DISPLAY]
        header.data1 = struct.pack(
            "<iiiiiii",
            sum(link.size for link in own),
            NONE,  # no browse sequence: nothing before
            NONE,  # nor after
            number,
            NONE,  # no non-scrolling region
            records[0].position if records else NONE,
            next_header.position)


def _fill_chain(links):
    for index, link in enumerate(links):
        previous = links[index - 1].position if index else NONE
        following = links[index + 1].position if index + 1 < len(links) else NONE
        link.header = struct.pack("<iiiii", link.size, len(link.data2), previous, following,
                                  LINK_HEADER_SIZE + len(link.data1)) + bytes([link.kind])


def _write_blocks(blocks):
    data = b""
    last_link = NONE
    last_header = NONE
    for block in blocks:
        header = struct.pack("<iii", last_link, block[0].position, last_header)
        expanded = b"".join(link.header + link.data1 + link.data2 for link in block)
        stored = header + literal_lz77(expanded)
        data += stored + bytes(BLOCK_SIZE - len(stored))
        last_link = block[-1].position
        for link in block:
            if link.kind == RECORD_TOPIC_HEADER:
                last_header = link.position
    return data
