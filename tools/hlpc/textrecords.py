"""Turns a paragraph into the two halves of a WinHelp 3.1 displayable text record.

The text half (LinkData2) holds the strings, each closed by a NUL; the format half
(LinkData1) holds the paragraph's layout followed by one formatting command per
string, saying what comes after that string: a font, a jump, a line break...
"""

import struct

from contexthash import context_hash
from helpsource import ENCODING
from styles import BULLET, STYLES

RECORD_DISPLAY = 0x20

COMMAND_FONT = 0x80
COMMAND_LINE_BREAK = 0x81
COMMAND_END_OF_PARAGRAPH = 0x82
COMMAND_TAB = 0x83
COMMAND_END_OF_HOTSPOT = 0x89
COMMAND_TOPIC_JUMP = 0xE3
COMMAND_END = 0xFF

# Bits of the paragraph layout: which optional values follow.
SPACING_ABOVE = 0x0002
SPACING_BELOW = 0x0004
LEFT_INDENT = 0x0010
FIRST_LINE_INDENT = 0x0040
TAB_STOPS = 0x0200


def compressed_unsigned_short(value):
    if 0 <= value < 0x80:
        return bytes([value * 2])
    if 0 <= value < 0x8000:
        return struct.pack("<H", value * 2 + 1)
    raise ValueError(f"{value} does not fit a compressed unsigned short")


def compressed_signed_short(value):
    if -0x40 <= value < 0x40:
        return bytes([(value + 0x40) * 2])
    if -0x4000 <= value < 0x4000:
        return struct.pack("<H", (value + 0x4000) * 2 + 1)
    raise ValueError(f"{value} does not fit a compressed signed short")


def compressed_signed_long(value):
    # Only the two-byte form: viewers disagree on the bias of the four-byte one.
    if -0x4000 <= value < 0x4000:
        return struct.pack("<H", (value + 0x4000) * 2)
    raise ValueError(f"{value} does not fit a short compressed long")


def paragraph_layout(style):
    bits = 0
    values = b""
    # The optional values follow in the order of their bits.
    for bit, value in ((SPACING_ABOVE, style.space_above), (SPACING_BELOW, style.space_below),
                       (LEFT_INDENT, style.left_indent), (FIRST_LINE_INDENT, style.first_line_indent)):
        if value:
            bits |= bit
            values += compressed_signed_short(value)
    if style.tab_stop:
        bits |= TAB_STOPS
        values += compressed_signed_short(1) + compressed_unsigned_short(style.tab_stop)
    # Two bytes of unknown use (the second biased by 0x80: zero), the paragraph id, the bits.
    return bytes([0x00, 0x80]) + struct.pack("<HH", 0, bits) + values


class _Writer:
    def __init__(self):
        self.strings = [b""]
        self.commands = b""

    def text(self, text):
        self.strings[-1] += text.encode(ENCODING)

    def command(self, code, argument=b""):
        self.commands += bytes([code]) + argument
        self.strings.append(b"")

    def text_half(self):
        # The last string has no command after it and is dropped: COMMAND_END closes the record.
        return b"".join(s + b"\0" for s in self.strings[:-1])


def display_record(paragraph):
    """Returns (LinkData1, LinkData2) of one paragraph."""
    style = STYLES[paragraph.style]
    writer = _Writer()
    writer.command(COMMAND_FONT, struct.pack("<H", style.font))
    if paragraph.style == "bullet":
        writer.text(BULLET)
        writer.command(COMMAND_TAB)
    for index, spans in enumerate(paragraph.lines):
        if index:
            writer.command(COMMAND_LINE_BREAK)
        for span in spans:
            if span.target is None:
                writer.text(span.text)
                continue
            writer.command(COMMAND_TOPIC_JUMP, struct.pack("<I", context_hash(span.target) & 0xFFFFFFFF))
            writer.text(span.text)
            writer.command(COMMAND_END_OF_HOTSPOT)
    writer.command(COMMAND_END_OF_PARAGRAPH)
    writer.command(COMMAND_END)
    text = writer.text_half()
    # Both sizes count the text half as stored: no phrase compression here.
    sizes = compressed_signed_long(len(text)) + compressed_unsigned_short(len(text))
    return sizes + paragraph_layout(style) + writer.commands, text
