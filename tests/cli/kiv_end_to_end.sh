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

# Names: a letter of code page 1252 is stored as its byte there and comes back as the
# same name; a name the code page cannot write is left out with that reason.
export LC_ALL=C.UTF-8
mkdir names names-out
printf 'umlaut' > names/Müller.txt
printf 'nihon' > names/日本.txt
status=0
"$@" create names.kiv names/Müller.txt names/日本.txt 2> names-err.txt || status=$?
[ "$status" -eq 1 ]
grep -q "left out .*: the file's name cannot be written in the archive: .*code page.*1252.* lacks" names-err.txt
! grep -q "does not exist" names-err.txt
printf 'M\374ller.txt' > names-member.txt
dd if=names.kiv bs=1 skip=17 count=10 2>/dev/null | cmp - names-member.txt
"$@" extract names.kiv names-out
cmp names/Müller.txt names-out/Müller.txt
[ "$(ls names-out)" = "Müller.txt" ]
echo "kiv end to end: ok"
