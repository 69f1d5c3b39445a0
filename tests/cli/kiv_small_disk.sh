#!/bin/sh
# A full disk under "kiv create --force" and "kiv extract": the archive that was there and
# the files that were there stay as they were, no partial file stays behind, and the
# system's own words for the cause are shown. The disk is a 1 MiB tmpfs (root only);
# under Wine a drive letter of the prefix is mapped onto it.
# Usage: kiv_small_disk.sh WORKDIR native KIV...
#        kiv_small_disk.sh WORKDIR wine PREFIX KIV...
set -eu
work=$1
mode=$2
shift 2
prefix=
[ "$mode" = wine ] && { prefix=$1; shift; }

. "$(dirname "$0")/../support/small-disk.sh"

rm -rf "$work" && mkdir -p "$work/in" "$work/tmp"
small_disk_mount "$work/disk" 1m
cd "$work"
if [ "$mode" = wine ]; then
    small_disk_drive "$prefix"
    disk=$small_disk_letter
    sep='\'
    # Wine's own text for ERROR_DISK_FULL; Windows says "There is not enough space on the disk."
    full_text='Disk full|not enough space'
else
    disk=disk
    sep=/
    full_text='No space left on device'
fi

fail() { echo "kiv small disk: $*" >&2; exit 1; }

head -c 600000 /dev/urandom > in/big.bin
head -c 1500000 /dev/urandom > in/huge.bin
echo "the new small file" > in/small.txt
"$@" create "${disk}${sep}old.kiv" in/small.txt >/dev/null
cp disk/old.kiv old.copy
mkdir disk/dest
echo "the old big file" > disk/dest/big.bin
echo "the old small file" > disk/dest/small.txt
"$@" create new.kiv in/big.bin in/small.txt >/dev/null

# Fill the disk up to 128 KiB: too little for the big file's archive or expansion.
dd if=/dev/zero of=disk/filler bs=64k 2>/dev/null || true
truncate -s -128K disk/filler

status=0
"$@" create --force "${disk}${sep}old.kiv" in/big.bin in/small.txt >/dev/null 2>create.err || status=$?
[ "$status" -eq 1 ] || fail "create on a full disk exited with $status"
cmp -s disk/old.kiv old.copy || fail "the old archive changed"
grep -Eq "$full_text" create.err || fail "create did not say the disk is full: $(cat create.err)"
grep -q "kept as it was" create.err || fail "create did not say the old archive was kept: $(cat create.err)"

status=0
"$@" extract new.kiv "${disk}${sep}dest" >/dev/null 2>extract.err || status=$?
[ "$status" -eq 1 ] || fail "extract onto a full disk exited with $status"
[ "$(cat disk/dest/big.bin)" = "the old big file" ] || fail "the old big.bin changed"
[ "$(cat disk/dest/small.txt)" = "the new small file" ] || fail "small.txt, which fits, was not expanded"
grep -Eq "$full_text" extract.err || fail "extract did not say the disk is full: $(cat extract.err)"

leftovers=$(ls disk disk/dest | grep -c BVK || true)
[ "$leftovers" -eq 0 ] || fail "partial files stayed behind: $(ls disk disk/dest)"

if [ "$mode" = native ]; then
    # Staging copies of large members go to the temporary directory: here, the full disk.
    status=0
    TMPDIR="$work/disk" "$@" create staged.kiv in/huge.bin in/small.txt >/dev/null 2>stage.err || status=$?
    [ "$status" -eq 1 ] || fail "create with a full temporary directory exited with $status"
    grep -q "left out in/huge.bin: the file could not be staged: $full_text" stage.err || fail "$(cat stage.err)"
    [ "$(ls disk | grep -c BVK || true)" -eq 0 ] || fail "the staging folder stayed behind"
fi
echo "kiv small disk: ok"
