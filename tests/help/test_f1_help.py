"""F1 in brimvel.exe opens the help viewer at the Contents topic.

    test_f1_help.py WINE_RUN PREFIX PROBE BRIMVEL_EXE HELP_FILE WORK_FOLDER

brimvel.exe is started as a user starts it, with an ICQ installation registered so that
start-up asks nothing; F1 is pressed on its window; the help viewer must show the topic
"Contents" in a window titled "Brimvel Help". A screenshot is left in WORK_FOLDER.
Needs an X display (./dev test starts Xvfb); without one it reports itself skipped.
"""

import os
import subprocess
import sys

from help_viewer_driver import Failure, Viewer, refusal_to_start, screenshot, wait_for, wait_for_contents, x11

MAIN_TITLE = "Brimvel 2.30"
MESSENGER_KEY = r"HKCU\Software\Mirabilis\ICQ\DefaultPrefs"


def main(arguments):
    refusal = refusal_to_start(arguments, 6, __doc__)
    if refusal is not None:
        return refusal
    wine_run, prefix, probe, program, help_file, work = arguments
    wine = [wine_run, prefix]
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    viewer = Viewer(wine_run, prefix, probe, help_file)

    installation = os.path.join(work, "f1-icq")
    os.makedirs(installation, exist_ok=True)
    open(os.path.join(installation, "ICQ.exe"), "wb").close()
    subprocess.run(wine + ["reg", "add", MESSENGER_KEY, "/v", "ICQPath", "/d", viewer.windows_path(installation), "/f"],
                   check=True, **quiet)
    brimvel = subprocess.Popen(wine + [program], **quiet)
    try:
        wait_for(f"the window '{MAIN_TITLE}'",
                 lambda: x11("xdotool", "search", "--onlyvisible", "--name", f"^{MAIN_TITLE}$"))
        wait_for("F1 to reach the window", lambda: subprocess.run(wine + [probe, "press-f1", MAIN_TITLE], **quiet).returncode == 0)
        wait_for_contents(viewer)
        screenshot(os.path.join(work, "f1-help.png"))
    except Failure as failure:
        screenshot(os.path.join(work, "f1-failure.png"))
        print(f"FAILED: {failure}")
        return 1
    finally:
        viewer.quit()
        subprocess.run(wine + [probe, "close", MAIN_TITLE], **quiet)
        try:
            brimvel.wait(timeout=30)
        except subprocess.TimeoutExpired:
            brimvel.kill()
        subprocess.run(wine + ["reg", "delete", r"HKCU\Software\Mirabilis", "/f"], **quiet)
    print("F1 opened the help viewer at the Contents topic")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
