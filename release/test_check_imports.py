"""The import check names a function the list lacks and passes with the full list.

    test_check_imports.py OBJDUMP CHECK_IMPORTS LIST PROGRAM
"""
import subprocess
import sys
import tempfile

REMOVED = "kernel32.dll CreateFileA"


def run(check, objdump, list_file, program):
    return subprocess.run([sys.executable, "-B", check, objdump, list_file, program], capture_output=True, text=True)


def main(objdump, check, list_file, program):
    failures = []
    complete = run(check, objdump, list_file, program)
    if complete.returncode != 0:
        failures.append(f"the full list fails:\n{complete.stdout}")
    with open(list_file, encoding="utf-8") as source:
        lines = [line for line in source if line.strip() != REMOVED]
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8") as shorter:
        shorter.writelines(lines)
        shorter.flush()
        lacking = run(check, objdump, shorter.name, program)
        expected = f"{program}: {REMOVED} is not in {shorter.name}"
    if lacking.returncode != 1:
        failures.append(f"a list without {REMOVED} gave exit code {lacking.returncode}")
    if expected not in lacking.stdout.splitlines():
        failures.append(f"expected the line {expected!r}, got:\n{lacking.stdout}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
