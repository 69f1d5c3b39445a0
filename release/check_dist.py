"""Unzips the zip that ships and checks what a user finds: everything in one folder
TOP, and in TOP/win32 and TOP/win64 both programs with the help beside them, where
brimvel.exe looks for it; README.txt in TOP. Names every problem; exit status 1 if any.

    check_dist.py ZIP TOP
"""
import os
import sys
import tempfile
import zipfile

PROGRAMS = ("brimvel.exe", "kiv.exe")
HELP = ("brimvel.hlp", "brimvel-help.html")
FOLDERS = ("win32", "win64")


def problems(zip_path, top):
    found = []
    with tempfile.TemporaryDirectory() as unzipped:
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(unzipped)
        outside = sorted(set(os.listdir(unzipped)) - {top})
        if outside:
            found.append(f"{', '.join(outside)} lie outside the folder {top}")
        root = os.path.join(unzipped, top)
        if not os.path.isfile(os.path.join(root, "README.txt")):
            found.append(f"{top}/README.txt is missing")
        for folder in FOLDERS:
            for name in PROGRAMS:
                if not os.path.isfile(os.path.join(root, folder, name)):
                    found.append(f"{top}/{folder}/{name} is missing")
        # Wherever a brimvel.exe is, the help must be beside it.
        for place, _, files in os.walk(unzipped):
            if "brimvel.exe" not in files:
                continue
            shown = os.path.relpath(place, unzipped).replace(os.sep, "/")
            found += [f"{shown}/brimvel.exe has no {name} beside it" for name in HELP if name not in files]
    return found


def main(zip_path, top):
    found = problems(zip_path, top)
    for problem in found:
        print(f"{zip_path}: {problem}")
    return 1 if found else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
