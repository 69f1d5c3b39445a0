"""The check of the shipped zip passes the layout scripts/dist makes and names each fault
of zips made here: help only one folder above the programs (as the zip once was), no top
folder, a program missing.

    test_check_dist.py CHECK_DIST
"""
import os
import subprocess
import sys
import tempfile
import zipfile

TOP = "brimvel-2.30"
GOOD = [f"{TOP}/README.txt"] + [f"{TOP}/{folder}/{name}" for folder in ("win32", "win64")
                                 for name in ("brimvel.exe", "kiv.exe", "brimvel.hlp", "brimvel-help.html")]
HELP_ABOVE = ([f"{TOP}/README.txt", f"{TOP}/brimvel.hlp", f"{TOP}/brimvel-help.html"]
              + [f"{TOP}/{folder}/{name}" for folder in ("win32", "win64") for name in ("brimvel.exe", "kiv.exe")])

# (what, entries, lines the check must print; none for a sound zip)
CASES = [
    ("the layout that ships", GOOD, []),
    ("help one folder above the programs", HELP_ABOVE,
     [f"{TOP}/{folder}/brimvel.exe has no {name} beside it" for folder in ("win32", "win64")
      for name in ("brimvel.hlp", "brimvel-help.html")]),
    ("no top folder", [name[len(TOP) + 1:] for name in GOOD],
     ["README.txt, win32, win64 lie outside the folder brimvel-2.30", f"{TOP}/README.txt is missing",
      f"{TOP}/win32/brimvel.exe is missing"]),
    ("a program missing", [name for name in GOOD if name != f"{TOP}/win64/kiv.exe"], [f"{TOP}/win64/kiv.exe is missing"]),
]


def main(check):
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        for what, entries, expected in CASES:
            path = os.path.join(folder, "dist.zip")
            with zipfile.ZipFile(path, "w") as archive:
                for entry in entries:
                    archive.writestr(entry, entry)
            result = subprocess.run([sys.executable, "-B", check, path, TOP], capture_output=True, text=True)
            printed = [line[len(path) + 2:] for line in result.stdout.splitlines()]
            if result.returncode != (1 if expected else 0):
                failures.append(f"{what}: exit status {result.returncode}")
            missing = [line for line in expected if line not in printed]
            if missing:
                failures.append(f"{what}: expected {missing}, got {printed}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
