"""How each kind of paragraph looks: its font and its spacing.

Sizes are in half points, the unit of the Windows 3.1 font descriptors.
"""

from dataclasses import dataclass

# Font families as the help file numbers them (not the order of Windows' FF_ values).
FAMILY_MODERN = 1
FAMILY_SWISS = 3


@dataclass(frozen=True)
class Font:
    face: str
    half_points: int
    family: int
    bold: bool = False
    colour: tuple = (0, 0, 0)


@dataclass(frozen=True)
class ParagraphStyle:
    font: int  # index into FONTS
    space_above: int = 0
    space_below: int = 0
    left_indent: int = 0
    first_line_indent: int = 0
    tab_stop: int = 0  # 0: no tab stop of its own


FONTS = [
    Font("Arial", 20, FAMILY_SWISS),
    Font("Arial", 28, FAMILY_SWISS, bold=True, colour=(0, 0, 128)),
    Font("Arial", 22, FAMILY_SWISS, bold=True),
    Font("Courier New", 20, FAMILY_MODERN),
]

STYLES = {
    "title": ParagraphStyle(font=1, space_below=12),
    "heading": ParagraphStyle(font=2, space_above=16),
    "text": ParagraphStyle(font=0, space_above=8),
    # A hanging bullet: the bullet sits half an indent out, a tab takes the text to the indent.
    "bullet": ParagraphStyle(font=0, space_above=4, left_indent=40, first_line_indent=-20, tab_stop=40),
    "literal": ParagraphStyle(font=3, space_above=8, left_indent=24),
}

BULLET = "\u2022"  # byte 0x95 in the ANSI code page
