"""Wine's help viewer opens brimvel.hlp at context number 10 and follows a jump.

    test_help_viewer.py WINE_RUN PREFIX PROBE HELP_FILE SCREENSHOT_FOLDER

The viewer is opened the way brimvel.exe opens it, through WinHelpA with
HELP_CONTEXT 10. Needs an X display (./dev test starts Xvfb); without one the
test reports itself skipped (exit status 77). Screenshots of the Contents topic
and of the topic a jump leads to are left in SCREENSHOT_FOLDER.
"""

import os
import subprocess
import sys
import time

SKIPPED = 77
WINDOW_TITLE = "Brimvel Help"
CONTENTS_NUMBER = 10
CONTENTS_TITLE = "Contents"
JUMP_TEXT = "Making a backup"
TROUBLESHOOTING_NUMBER = 60
TROUBLESHOOTING_TITLE = "Troubleshooting: messages and what to do"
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


def run(viewer, shots):
    viewer.open(CONTENTS_NUMBER)
    window = wait_for(f"a window titled '{WINDOW_TITLE}'", help_windows)[0]
    title = x11("xdotool", "getwindowname", window)
    print(f"window title: {title}")
    if title != WINDOW_TITLE:
        raise Failure(f"the help window is titled '{title}'")
    wait_for(f"the topic '{CONTENTS_TITLE}'", lambda: viewer.shown_title() == CONTENTS_TITLE)
    screenshot(os.path.join(shots, "help-contents.png"))

    x, y = viewer.point_on(JUMP_TEXT)
    x11("xdotool", "mousemove", x, y, "click", "1")
    wait_for(f"the jump to '{JUMP_TEXT}'", lambda: viewer.shown_title() == JUMP_TEXT)
    screenshot(os.path.join(shots, "help-after-jump.png"))

    viewer.open(TROUBLESHOOTING_NUMBER)
    wait_for(f"the topic '{TROUBLESHOOTING_TITLE}'", lambda: viewer.shown_title() == TROUBLESHOOTING_TITLE)


def main(arguments):
    if len(arguments) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    if not os.environ.get("DISPLAY"):
        print("skipped: no X display (DISPLAY is not set); ./dev test runs this under Xvfb")
        return SKIPPED
    wine_run, prefix, probe, help_file, shots = arguments
    viewer = Viewer(wine_run, prefix, probe, help_file)
    try:
        run(viewer, shots)
        viewer.quit()
        wait_for("the help window to close", lambda: not help_windows())
    except Failure as failure:
        screenshot(os.path.join(shots, "help-failure.png"))
        viewer.quit()
        print(f"FAILED: {failure}")
        return 1
    print("the viewer showed Contents at context number 10, followed a jump, and closed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
