#!/bin/sh
# A full disk under "kiv backup --force" and "kiv restore", the commands the window runs:
# the backup that was there stays as it was, a restore leaves no empty or partial file
# under any messenger file's name, the files it could not place are kept in a folder it
# names, and both end with status 1; with no room to keep the files it would replace, a
# restore places nothing. The disk is a 1 MiB tmpfs (root only), mapped as a
# drive of the Wine prefix.
# Usage: kiv_messenger_small_disk.sh WORKDIR PREFIX KIV...
set -eu
work=$1
prefix=$2
shift 2
. "$(dirname "$0")/../support/small-disk.sh"

rm -rf "$work" && mkdir -p "$work/icq/Chats" "$work/in"
small_disk_mount "$work/disk" 1m
small_disk_drive "$prefix"
disk=$small_disk_letter
cd "$work"
fail() { echo "kiv messenger small disk: $*" >&2; exit 1; }

# The backup side: a good backup on the small disk, then a bigger one on the full disk.
echo "program" > icq/ICQ.exe
echo "a chat" > icq/Chats/small.txt
"$@" backup --icq-dir icq --chats "$disk\\old.kiv" >/dev/null
cp disk/old.kiv old.copy
head -c 600000 /dev/urandom > icq/Chats/big.bin

# The restore side: a messenger on the small disk, and an archive that brings a big new
# file and a small one that replaces an existing file.
mkdir -p disk/ICQ/Chats
echo "program" > disk/ICQ/ICQ.exe
echo "the old chat" > disk/ICQ/Chats/small.txt
echo "the new chat" > in/small.txt
head -c 600000 /dev/urandom > in/big.bin
printf '[Chats]\r\nFilename0=big.bin\r\nFilename1=small.txt\r\n' > in/manifest.ini
"$@" create restore.kiv in/big.bin in/small.txt --manifest in/manifest.ini >/dev/null

# Fill the disk up to 128 KiB: too little for the big file.
dd if=/dev/zero of=disk/filler bs=64k 2>/dev/null || true
truncate -s -128K disk/filler

status=0
"$@" backup --icq-dir icq --chats --force "$disk\\old.kiv" >/dev/null 2>backup.err || status=$?
[ "$status" -eq 1 ] || fail "backup onto a full disk exited with $status: $(cat backup.err)"
cmp -s disk/old.kiv old.copy || fail "the old backup changed"
grep -q "has been kept as it was" backup.err || fail "backup did not say the old backup was kept: $(cat backup.err)"
[ "$(ls disk)" = "$(printf 'ICQ\nfiller\nold.kiv')" ] || fail "the backup left files behind: $(ls disk)"

# The files a restore replaces are kept first: with no room for the copies, nothing is placed.
dd if=/dev/zero of=disk/full bs=4k 2>/dev/null || true
status=0
"$@" restore --icq-dir "$disk\\ICQ" --keep-replaced "$disk\\kept" restore.kiv >/dev/null 2>keep.err || status=$?
[ "$status" -eq 1 ] || fail "restore with no room to keep exited with $status: $(cat keep.err)"
grep -q "could not be kept" keep.err || fail "restore did not say the files could not be kept: $(cat keep.err)"
[ "$(cat disk/ICQ/Chats/small.txt)" = "the old chat" ] || fail "small.txt was replaced although its copy could not be kept"
[ "$(ls disk/ICQ/Chats)" = "small.txt" ] || fail "the refused restore placed files: $(ls disk/ICQ/Chats)"
rm -f disk/full
rm -rf disk/kept

status=0
"$@" restore --icq-dir "$disk\\ICQ" --keep-replaced kept restore.kiv >/dev/null 2>restore.err || status=$?
[ "$status" -eq 1 ] || fail "restore onto a full disk exited with $status: $(cat restore.err)"
[ ! -e disk/ICQ/Chats/big.bin ] || fail "a $(stat -c %s disk/ICQ/Chats/big.bin)-byte big.bin was left in place"
[ "$(cat disk/ICQ/Chats/small.txt)" = "the new chat" ] || fail "small.txt, which fits, was not restored"
[ "$(ls disk/ICQ/Chats)" = "small.txt" ] || fail "the restore left files behind: $(ls disk/ICQ/Chats)"
kept=$(sed -n '/They were kept in:/{n;p;}' restore.err | tr -d '\r')
[ -n "$kept" ] || fail "restore did not name the folder it kept: $(cat restore.err)"
kept_host=$(ls -d "$prefix"/drive_c/users/*/Temp/"${kept##*\\}")
cmp -s "$kept_host/big.bin" in/big.bin || fail "the folder named does not hold big.bin: $(ls "$kept_host")"
rm -rf "$kept_host"
echo "kiv messenger small disk: ok"
