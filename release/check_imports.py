"""Lists every function that a Windows program imports and that the given list of the
system's functions lacks; fails when there is any.

    check_imports.py OBJDUMP LIST PROGRAM...

LIST holds one "dll function" per line (# starts a comment); OBJDUMP is the mingw-w64
objdump for the programs' architecture, whose private headers name the imports.
"""
import re
import subprocess
import sys

IMPORT_LINE = re.compile(r"^\t[0-9a-f]+\t +[0-9]+ +(\S+)")


def imports(objdump, program):
    """The (dll, function) pairs the program imports by name, DLL names in lower case."""
    headers = subprocess.run([objdump, "-p", program], capture_output=True, text=True, check=True).stdout
    found = set()
    dll = None
    for line in headers.splitlines():
        if line.strip().startswith("DLL Name:"):
            dll = line.split(":", 1)[1].strip().lower()
        elif dll:
            match = IMPORT_LINE.match(line)
            if match:
                found.add((dll, match.group(1)))
    return found


def known(list_file):
    pairs = set()
    with open(list_file, encoding="utf-8") as lines:
        for line in lines:
            words = line.split("#", 1)[0].split()
            if words:
                pairs.add((words[0].lower(), words[1]))
    return pairs


def main(objdump, list_file, *programs):
    available = known(list_file)
    missing = 0
    for program in programs:
        used = imports(objdump, program)
        if not used:
            print(f"{program}: no imports found; is it a Windows program?")
            missing += 1
        for dll, function in sorted(used - available):
            print(f"{program}: {dll} {function} is not in {list_file}")
            missing += 1
        print(f"{program}: {len(used)} imported functions checked")
    return 1 if missing else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
