"""The hash under which WinHelp 3.1 files key context names (|CONTEXT and jumps).

Context names of that release hold only letters, digits, '_' and '.'; letters
hash alike in either case. The sum runs in a signed 32-bit long.
"""


def _character_value(character):
    if "1" <= character <= "9":
        return ord(character) - ord("0")
    if character == "0":
        return 10
    if character == ".":
        return 12
    if character == "_":
        return 13
    if "A" <= character.upper() <= "Z":
        return ord(character.upper()) - ord("A") + 17
    raise ValueError(f"{character!r} cannot stand in a context name")


def context_hash(name):
    value = 0
    for character in name:
        value = (value * 43 + _character_value(character)) & 0xFFFFFFFF
    return value - (1 << 32) if value & 0x80000000 else value
