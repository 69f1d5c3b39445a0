#!/bin/sh
# The kiv program itself: create, list, test and extract give back identical files.
# Usage: kiv_end_to_end.sh WORKDIR [EMULATOR...] KIV
set -eu
work=$1
shift
rm -rf "$work" && mkdir -p "$work/in" "$work/out"
head -c 100000 /dev/urandom > "$work/in/random.bin"
seq 1 20000 > "$work/in/numbers.txt"
: > "$work/in/empty.dat"
cd "$work"
"$@" create archive.kiv in/random.bin in/numbers.txt in/empty.dat
"$@" list archive.kiv | tr -d '\r' | cut -f2 > names.txt
printf 'random.bin\nnumbers.txt\nempty.dat\n' | cmp - names.txt
"$@" test archive.kiv
"$@" extract archive.kiv out
for f in random.bin numbers.txt empty.dat; do cmp "in/$f" "out/$f"; done
status=0
"$@" create archive.kiv in/numbers.txt 2>/dev/null || status=$?
[ "$status" -eq 2 ]
echo "kiv end to end: ok"
