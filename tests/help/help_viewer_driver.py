"""Wine's help viewer and the X display, driven for the help tests."""

import os
import subprocess
import sys
import time

SKIPPED = 77
WINDOW_TITLE = "Brimvel Help"
CONTENTS_TITLE = "Contents"
PATIENCE_SECONDS = 60


class Failure(Exception):
    pass


class Viewer:
    def __init__(self, wine_run, prefix, probe, help_file):
        self.wine = [wine_run, prefix]
        self.probe = probe
        self.help_file = self.windows_path(help_file)

    def windows_path(self, path):
        result = subprocess.run(self.wine + ["winepath", "-w", path], capture_output=True, text=True, check=True)
        return result.stdout.strip()

    def open(self, number):
        # Wine's WinHelpA looks for the viewer's window right after starting the viewer, and
        # fails when the window is not up yet; asked again, it finds the viewer then running.
        # The viewer lives on after the call: it must not hold this test's pipes open.
        wait_for(f"the help viewer to take HELP_CONTEXT {number}", lambda: subprocess.run(
            self.wine + [self.probe, "open", self.help_file, str(number)],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0)

    def quit(self):
        subprocess.run(self.wine + [self.probe, "quit", self.help_file],
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def probe_output(self, *arguments):
        result = subprocess.run(self.wine + [self.probe, *arguments], capture_output=True, text=True,
                                encoding="cp1252", errors="replace")
        return result.stdout if result.returncode == 0 else None

    def shown_title(self):
        text = self.probe_output("text")
        return text.splitlines()[0] if text else None

    def point_on(self, text):
        found = self.probe_output("locate", text)
        if found is None:
            raise Failure(f"the viewer shows no '{text}'")
        x, y = found.split()
        return x, y


def wait_for(what, check):
    deadline = time.monotonic() + PATIENCE_SECONDS
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"gave up waiting for {what}")
        time.sleep(0.2)


def x11(*arguments):
    result = subprocess.run(list(arguments), capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else ""


def help_windows():
    return x11("xdotool", "search", "--onlyvisible", "--name", f"^{WINDOW_TITLE}$").split()


def screenshot(path):
    subprocess.run(["import", "-window", "root", path], check=True)
    print(f"screenshot: {path}")


def refusal_to_start(arguments, count, usage):
    """The exit status to end with before anything runs, or None when the test can run."""
    if len(arguments) != count:
        print(usage, file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY"):
        print("skipped: no X display (DISPLAY is not set); ./dev test runs this under Xvfb")
        return SKIPPED
    return None


def wait_for_contents(viewer):
    window = wait_for(f"a window titled '{WINDOW_TITLE}'", help_windows)[0]
    title = x11("xdotool", "getwindowname", window)
    print(f"window title: {title}")
    if title != WINDOW_TITLE:
        raise Failure(f"the help window is titled '{title}'")
    wait_for(f"the topic '{CONTENTS_TITLE}'", lambda: viewer.shown_title() == CONTENTS_TITLE)
