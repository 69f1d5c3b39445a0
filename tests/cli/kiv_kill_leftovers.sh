#!/bin/sh
# kiv create --force and kiv extract killed at random moments: the archive is always a
# whole one (the old or the new), and the next run of either removes every private file
# and folder the killed runs left, and nothing of the user's.
# Usage: kiv_kill_leftovers.sh WORKDIR KIV [KILLS]
set -eu
work=$1
kiv=$2
kills=${3:-24}
rm -rf "$work" && mkdir -p "$work/tmp" "$work/in" "$work/archives" "$work/dest"
export TMPDIR="$work/tmp"
i=0
while [ $i -lt 12 ]; do
  head -c 1000000 /dev/urandom > "$work/in/member$i.bin"
  i=$((i + 1))
done
for folder in tmp archives dest; do
  echo "the user's" > "$work/$folder/notes.txt"
  echo "only looks like ours" > "$work/$folder/BVKA1B2.tmp"
done
archive="$work/archives/backup.kiv"
"$kiv" create "$archive" "$work"/in/*.bin >/dev/null

leftovers() { find "$work/tmp" "$work/archives" "$work/dest" -mindepth 1 -maxdepth 1 -name '*~p*~*' | wc -l; }
users_files_intact() {
  for folder in tmp archives dest; do
    [ "$(cat "$work/$folder/notes.txt")" = "the user's" ] || return 1
    [ "$(cat "$work/$folder/BVKA1B2.tmp")" = "only looks like ours" ] || return 1
  done
}

trial=0 left=0
while [ $trial -lt "$kills" ]; do
  delay=$(awk -v seed="$trial$$" 'BEGIN { srand(seed); printf "%.2f", rand() * 0.6 }')
  if [ $((trial % 2)) -eq 0 ]; then
    "$kiv" create --force "$archive" "$work"/in/*.bin >/dev/null 2>&1 &
  else
    "$kiv" extract "$archive" "$work/dest" >/dev/null 2>&1 &
  fi
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  left=$((left + $(leftovers)))
  "$kiv" test "$archive" >/dev/null || { echo "trial $trial: the archive is not whole after a kill" >&2; exit 1; }
  # The next run of the same command cleans up first.
  if [ $((trial % 2)) -eq 0 ]; then
    "$kiv" create --force "$archive" "$work"/in/*.bin >/dev/null
  else
    "$kiv" extract "$archive" "$work/dest" >/dev/null
  fi
  [ "$(leftovers)" -eq 0 ] || { echo "trial $trial: leftovers stayed:" >&2; find "$work" -name '*~p*~*' >&2; exit 1; }
  users_files_intact || { echo "trial $trial: a file of the user's changed" >&2; exit 1; }
  trial=$((trial + 1))
done
for i in 0 1 2 3 4 5 6 7 8 9 10 11; do cmp "$work/in/member$i.bin" "$work/dest/member$i.bin"; done
echo "$kills kills, $left leftovers found after them, all removed by the next run"
