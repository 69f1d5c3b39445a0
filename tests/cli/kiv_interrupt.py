"""A real SIGINT (Ctrl+C) to a running native kiv create and kiv extract: each stops at
the next file with status 1. create keeps the old archive and leaves no private file;
extract keeps only whole members and no private folder.

Usage: kiv_interrupt.py WORKDIR KIV
"""
import os
import shutil
import signal
import subprocess
import sys

work, kiv = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
for folder in ("in", "tmp", "out"):
    os.makedirs(os.path.join(work, folder))
env = dict(os.environ, TMPDIR=os.path.join(work, "tmp"))
# Incompressible, so that packing them takes a good while after the handler is in place.
inputs = []
for i in range(200):
    path = os.path.join(work, "in", "member%03d.bin" % i)
    with open(path, "wb") as f:
        f.write(os.urandom(100000))
    inputs.append(path)
archive = os.path.join(work, "backup.kiv")


def interrupted(args):
    """Runs kiv, sends SIGINT once it handles the signal, and returns its status and errors."""
    process = subprocess.Popen([kiv] + args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    while process.poll() is None:
        with open("/proc/%d/status" % process.pid) as status:
            caught = next(int(line.split()[1], 16) for line in status if line.startswith("SigCgt:"))
        if caught & (1 << (signal.SIGINT - 1)):
            process.send_signal(signal.SIGINT)
            break
    _, err = process.communicate()
    return process.returncode, err.decode()


def private_files():
    return [name for folder in ("tmp", "out", ".") for name in os.listdir(os.path.join(work, folder)) if "~p" in name]


def fail(text):
    print(text, file=sys.stderr)
    sys.exit(1)


with open(archive, "wb") as f:
    f.write(b"the old archive")
status, err = interrupted(["create", "--force", archive] + inputs)
if status != 1 or "cancelled" not in err:
    fail("create: status %s, %r" % (status, err))
with open(archive, "rb") as f:
    if f.read() != b"the old archive":
        fail("create: the old archive changed")
if private_files() or os.listdir(os.path.join(work, "tmp")):
    fail("create: left behind %s" % (private_files() + os.listdir(os.path.join(work, "tmp"))))

if subprocess.run([kiv, "create", "--force", archive] + inputs, env=env, stdout=subprocess.DEVNULL).returncode != 0:
    fail("create without an interrupt failed")
# On a busy machine the whole extraction may end before this script is scheduled again to
# send the signal: a run that finished untouched says nothing, so it is made again.
for attempt in range(5):
    shutil.rmtree(os.path.join(work, "out"))
    os.makedirs(os.path.join(work, "out"))
    status, err = interrupted(["extract", archive, os.path.join(work, "out")])
    if status != 0:
        break
if status != 1 or "cancelled" not in err:
    fail("extract: status %s, %r" % (status, err))
expanded = sorted(os.listdir(os.path.join(work, "out")))
if len(expanded) >= len(inputs):
    fail("extract: the interrupt came too late to be seen")
for name in expanded:
    with open(os.path.join(work, "out", name), "rb") as got, open(os.path.join(work, "in", name), "rb") as want:
        if got.read() != want.read():
            fail("extract: %s is not whole" % name)
if private_files():
    fail("extract: left behind %s" % private_files())
print("create and extract stopped at SIGINT with status 1, leaving nothing of their own; %d of %d members expanded"
      % (len(expanded), len(inputs)))
