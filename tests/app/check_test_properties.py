"""Checks what CTest will apply to the desktop tests, as `ctest --show-only=json-v1` shows:
every test of the named programs holds both locks and needs the desktop set-up, and the
set-up tests set it up.

    check_test_properties.py CTEST BUILD_FOLDER PROGRAM...
"""
import json
import os
import subprocess
import sys

LOCKS = {"messenger_registry", "wine_desktop"}
SET_UP = ["app_windows_unmanaged", "app_desktop_hold"]


def properties(test):
    return {item["name"]: item["value"] for item in test.get("properties", [])}


def as_set(value):
    return set(value) if isinstance(value, list) else {value}


def main(ctest, build, *programs):
    shown = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, capture_output=True, text=True, check=True)
    tests = json.loads(shown.stdout)["tests"]
    failures = []
    checked = 0
    for test in tests:
        command = test.get("command", [])
        # The program itself, named by its full path (this check only names it).
        if not any(os.path.isabs(part) and os.path.basename(part) in programs for part in command):
            continue
        checked += 1
        found = properties(test)
        if as_set(found.get("RESOURCE_LOCK", [])) != LOCKS:
            failures.append(f"{test['name']}: RESOURCE_LOCK {found.get('RESOURCE_LOCK')}")
        if as_set(found.get("FIXTURES_REQUIRED", [])) != {"app_windows"}:
            failures.append(f"{test['name']}: FIXTURES_REQUIRED {found.get('FIXTURES_REQUIRED')}")
    if checked == 0:
        failures.append(f"no test of {', '.join(programs)} was found")
    by_name = {test["name"]: properties(test) for test in tests}
    for name in SET_UP:
        if as_set(by_name.get(name, {}).get("FIXTURES_SETUP", [])) != {"app_windows"}:
            failures.append(f"{name}: not a set-up of app_windows")
    for failure in failures:
        print(failure)
    print(f"{checked} tests of {', '.join(programs)} checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
