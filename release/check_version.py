"""Checks the version resource of each program: product "Brimvel", version 2.30, a
description, and the program's own file name, as the file's properties show them.

    check_version.py PROGRAM...
"""
import os
import re
import sys


def version_strings(program):
    """The key/value pairs of the version resource's string table."""
    with open(program, "rb") as file:
        data = file.read()
    # The resource's texts are UTF-16 and start on even offsets.
    text = data[: len(data) // 2 * 2].decode("utf-16-le", errors="replace")
    start = text.find("StringFileInfo")
    if start < 0:
        return {}
    table = text[start : text.find("VarFileInfo", start)]
    return dict(re.findall(r"([A-Za-z]+)\x00+([^\x00]+)\x00", table))


def main(*programs):
    failures = []
    for program in programs:
        strings = version_strings(program)
        expected = {
            "ProductName": "Brimvel",
            "ProductVersion": "2.30",
            "FileVersion": "2.30",
            "OriginalFilename": os.path.basename(program),
        }
        for key, value in expected.items():
            if strings.get(key) != value:
                failures.append(f"{program}: {key} is {strings.get(key)!r}, expected {value!r}")
        if not strings.get("FileDescription"):
            failures.append(f"{program}: no FileDescription")
        print(f"{program}: {strings}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
