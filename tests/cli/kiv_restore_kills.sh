#!/bin/sh
# "kiv restore" killed at random moments over an installation whose every chat it
# replaces: each chat holds its old bytes or its new ones, never anything else; the old
# bytes of every chat already replaced are in the folder of kept files; and an undo from
# that folder gives back the old installation byte for byte.
# Usage: kiv_restore_kills.sh WORKDIR KILLS KIV...   (RESTORE_KILL_CHATS chats, 1000 unless set)
set -eu
work=$1
kills=$2
shift 2
rm -rf "$work" && mkdir -p "$work/icq/Chats"
cd "$work"
fail() { echo "kiv restore kills: $*" >&2; exit 1; }
chats=${RESTORE_KILL_CHATS:-1000}
# Writes every chat in one of its two versions into a folder.
write_chats() {
  awk -v n=$chats -v folder="$1" -v version="$2" 'BEGIN {
    for (i = 0; i < n; i++) {
      file = folder "/chat" i ".txt"
      if (version == "old") print "the backed-up chat " i > file
      else print "the newer chat " i ", with lines the backup lacks" > file
      close(file)
    }
  }'
}
echo "program" > icq/ICQ.exe
write_chats icq/Chats old
"$@" backup --icq-dir icq --chats backup.kiv >/dev/null 2>&1
# Every chat of the folder holds one of its two versions; prints how many hold the
# backed-up one, or fails naming a chat that holds anything else.
check_chats() {
  awk 'FNR == 1 {
         n = FILENAME; sub(/.*chat/, "", n); sub(/[.]txt$/, "", n)
         if ($0 == "the backed-up chat " n) restored++
         else if ($0 != "the newer chat " n ", with lines the backup lacks") { print FILENAME; bad = 1 }
       }
       END { if (bad) exit 1; print restored + 0 }' "$1"/chat*.txt || fail "a chat holds neither its old nor its new bytes"
}

trial=0 interrupted=0 before=0 finished=0
while [ $trial -lt "$kills" ]; do
  rm -rf kept icq/Chats && mkdir -p icq/Chats && write_chats icq/Chats new
  # The restore takes longer with more chats: the kills spread over it alike.
  delay=$(awk -v seed="$trial$$" -v chats=$chats 'BEGIN { srand(seed); printf "%.2f", 0.5 + rand() * 8 * chats / 1000 }')
  "$@" restore --icq-dir icq --keep-replaced kept backup.kiv >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  restored=$(check_chats icq/Chats)
  folder=$(ls -d kept/Replaced* 2>/dev/null | head -n 1 || true)
  if [ -n "$folder" ] && grep -q 'state=placing' "$folder/restore journal.txt" 2>/dev/null; then
    interrupted=$((interrupted + 1))
    # The copies are all kept before the first chat is placed: every one holds the old bytes.
    [ "$(ls "$folder/Chats" | wc -l)" -eq $chats ] || fail "trial $trial: not every replaced chat was kept first"
    [ "$(check_chats "$folder/Chats")" -eq 0 ] || fail "trial $trial: a kept copy is not the old chat"
    "$@" restore --undo "$folder" >/dev/null 2>&1 || fail "trial $trial: the undo failed"
    [ "$(check_chats icq/Chats)" -eq 0 ] || fail "trial $trial: the undo left restored chats"
  elif [ "$restored" -eq 0 ]; then
    before=$((before + 1))
  elif [ "$restored" -eq $chats ]; then
    finished=$((finished + 1))
  else
    fail "trial $trial: $restored chats restored and no interrupted restore to undo"
  fi
  trial=$((trial + 1))
done
echo "$kills kills: $before before any chat was placed, $interrupted while placing (each undone whole), $finished after the end"
