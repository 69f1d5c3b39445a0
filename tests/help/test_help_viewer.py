"""Wine's help viewer opens brimvel.hlp at context number 10 and follows a jump.

    test_help_viewer.py WINE_RUN PREFIX PROBE HELP_FILE SCREENSHOT_FOLDER

The viewer is opened the way brimvel.exe opens it, through WinHelpA with
HELP_CONTEXT 10. Needs an X display (./dev test starts Xvfb); without one the
test reports itself skipped (exit status 77). Screenshots of the Contents topic
and of the topic a jump leads to are left in SCREENSHOT_FOLDER.
"""

import os
import sys

from help_viewer_driver import Failure, Viewer, help_windows, refusal_to_start, screenshot, wait_for, wait_for_contents, x11

CONTENTS_NUMBER = 10
JUMP_TEXT = "Making a backup"
TROUBLESHOOTING_NUMBER = 60
TROUBLESHOOTING_TITLE = "Troubleshooting: messages and what to do"


def run(viewer, shots):
    viewer.open(CONTENTS_NUMBER)
    wait_for_contents(viewer)
    screenshot(os.path.join(shots, "help-contents.png"))

    x, y = viewer.point_on(JUMP_TEXT)
    x11("xdotool", "mousemove", x, y, "click", "1")
    wait_for(f"the jump to '{JUMP_TEXT}'", lambda: viewer.shown_title() == JUMP_TEXT)
    screenshot(os.path.join(shots, "help-after-jump.png"))

    viewer.open(TROUBLESHOOTING_NUMBER)
    wait_for(f"the topic '{TROUBLESHOOTING_TITLE}'", lambda: viewer.shown_title() == TROUBLESHOOTING_TITLE)


def main(arguments):
    refusal = refusal_to_start(arguments, 5, __doc__)
    if refusal is not None:
        return refusal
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
