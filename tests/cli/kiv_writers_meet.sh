#!/bin/sh
# One writer per archive across systems: while the native kiv writes an archive, kiv.exe
# under Wine asked to write the same file by another spelling of it (the Z: drive, in
# capitals) is refused at once, told who writes it, and the other way round. The archive
# left is the first writer's, whole.
# Usage: kiv_writers_meet.sh NATIVE_KIV WORKDIR [EMULATOR...] KIV_EXE
set -eu
native=$1
work=$2
shift 2
if [ ! -x "$native" ]; then
  echo "no native kiv at $native: build the linux preset first"
  exit 77
fi
windows="$*"
rm -rf "$work" && mkdir -p "$work/out"
cd "$work"
# Large and random, so that the first writer is still compressing when the second starts.
head -c 160000000 /dev/urandom > big.bin
printf 'a chat' > chat.txt
capitals=$(printf 'Z:%s' "$(pwd)" | tr '/' '\\' | tr '[:lower:]' '[:upper:]')

# kiv_as WHO ARGS...: the native kiv, or kiv.exe with the host's folder spelled its own way.
kiv_as() {
  who=$1
  shift
  if [ "$who" = native ]; then "$native" "$@"; else $windows "$@"; fi
}
archive_for() { if [ "$1" = native ]; then echo out/a.kiv; else echo "$capitals\\OUT\\A.KIV"; fi; }

# meet FIRST SECOND
meet() {
  first=$1 second=$2
  rm -f out/*
  kiv_as "$first" create "$(archive_for "$first")" big.bin > first.out 2> first.err &
  writer=$!
  tries=0
  until ls -A out | grep -q '^BVL~'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 600 ] || ! kill -0 "$writer" 2>/dev/null; then
      echo "$first: the first writer never took its lock"
      cat first.err
      exit 1
    fi
    sleep 0.05
  done
  status=0
  kiv_as "$second" create "$(archive_for "$second")" chat.txt > second.out 2> second.err || status=$?
  if ! kill -0 "$writer" 2>/dev/null; then
    echo "$first: the first writer ended before the second was refused; a larger file is needed here"
    exit 1
  fi
  wait "$writer"
  [ "$status" -eq 1 ] || { echo "$second was not refused (status $status)"; cat second.err; exit 1; }
  grep -q "no archive was written to .*: another run is writing the same file right now: .*(process [0-9]*) writing " second.err || {
    cat second.err
    exit 1
  }
  # Wine makes a new file under the name as spelled: out/A.KIV when kiv.exe wrote it.
  written=out/$(ls out | grep -ix 'a.kiv')
  [ "$(ls out | grep -icx 'a.kiv')" -eq 1 ] || { echo "not one archive: $(ls out)"; exit 1; }
  "$native" test "$written" > /dev/null
  [ "$("$native" list "$written" | cut -f2)" = big.bin ]
  [ -z "$(ls -A out | grep '^BVL~' || true)" ] || { echo "$first left its lock file"; exit 1; }
}

meet native windows
meet windows native
rm -rf "$work"
