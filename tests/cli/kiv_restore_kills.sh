#!/bin/sh
# "kiv restore" killed at random moments over an installation whose every chat it
# replaces: each chat holds its old bytes or its new ones, never anything else; the old
# bytes of every chat already replaced are in the folder of kept files; and an undo from
# that folder gives back the old installation byte for byte. Then "kiv restore --undo"
# killed the same way: each chat holds one of its two versions, and a later undo finishes
# the work, with no copy made of a chat still as the restore placed it.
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

# The kills are spread over the time one restore and one undo take on this machine.
seconds() { date +%s.%N; }
rm -rf kept icq/Chats && mkdir -p icq/Chats && write_chats icq/Chats new
start=$(seconds)
"$@" restore --icq-dir icq --keep-replaced kept backup.kiv >/dev/null 2>&1 || fail "the timed restore failed"
middle=$(seconds)
"$@" restore --undo "$(ls -d kept/Replaced* | head -n 1)" >/dev/null 2>&1 || fail "the timed undo failed"
end=$(seconds)
restore_time=$(awk -v a="$start" -v b="$middle" 'BEGIN { printf "%.2f", b - a }')
undo_time=$(awk -v a="$middle" -v b="$end" 'BEGIN { printf "%.2f", b - a }')
echo "one restore takes ${restore_time} s, one undo ${undo_time} s"

trial=0 interrupted=0 before=0 finished=0
while [ $trial -lt "$kills" ]; do
  rm -rf kept icq/Chats && mkdir -p icq/Chats && write_chats icq/Chats new
  delay=$(awk -v seed="$trial$$" -v span="$restore_time" 'BEGIN { srand(seed); printf "%.2f", 0.2 + rand() * span }')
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

trial=0 untouched=0 halfway=0 undone=0
while [ $trial -lt "$kills" ]; do
  rm -rf kept icq/Chats && mkdir -p icq/Chats && write_chats icq/Chats new
  "$@" restore --icq-dir icq --keep-replaced kept backup.kiv >/dev/null 2>&1 || fail "undo trial $trial: the restore failed"
  folder=$(ls -d kept/Replaced* | head -n 1)
  delay=$(awk -v seed="1$trial$$" -v span="$undo_time" 'BEGIN { srand(seed); printf "%.2f", 0.2 + rand() * span }')
  "$@" restore --undo "$folder" >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  restored=$(check_chats icq/Chats)
  if grep -q 'state=undone' "$folder/restore journal.txt"; then
    undone=$((undone + 1))
  else
    if [ "$restored" -eq $chats ]; then untouched=$((untouched + 1)); else halfway=$((halfway + 1)); fi
    "$@" restore --undo "$folder" >/dev/null 2>&1 || fail "undo trial $trial: the undo after the kill failed"
  fi
  [ "$(check_chats icq/Chats)" -eq 0 ] || fail "undo trial $trial: the undo left restored chats"
  # Nothing was changed since the restore: nothing needed keeping.
  [ -z "$(ls -d kept/Replaced\ by\ undo* 2>/dev/null)" ] || fail "undo trial $trial: an undo kept copies of unchanged chats"
  trial=$((trial + 1))
done
echo "$kills undo kills: $untouched before any chat was put back, $halfway while putting back (each finished by the next undo), $undone after the end"
