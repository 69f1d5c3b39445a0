#!/bin/sh
# The shipped programs run: kiv.exe backs up a demo ICQ installation and restores it byte
# for byte after its files were changed and removed, and brimvel.exe opens its window
# and closes again when asked. Needs an X display (./dev test starts Xvfb) and the Wine
# server of PREFIX up; WINE is the Wine command (scripts/wine32/wine for the 32-bit one).
# Usage: smoke_run.sh WORKDIR PREFIX WINE KIV BRIMVEL
set -eu
work=$1
export WINEPREFIX=$2 WINE=$3 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
kiv=$4
brimvel=$5
scripts=$(cd "$(dirname "$0")/../scripts" && pwd)
fail() { echo "shipped programs: $*" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "shipped programs: no X display for brimvel.exe's window" >&2; exit 77; }

rm -rf "$work" && mkdir -p "$work"
cd "$work"
icq_windows=$("$WINE" winepath -w "$work/ICQ" </dev/null 2>/dev/null | tr -d '\r')
"$scripts/demo-installation" "$work/ICQ" "$icq_windows"
trap '"$WINE" reg delete "HKCU\\Software\\Mirabilis" /f </dev/null >/dev/null 2>&1 || true' EXIT
cp -a ICQ expected

"$WINE" "$kiv" backup --icq-dir ICQ --chats --contacts --bookmarks backup.kiv </dev/null >backup.out 2>&1 ||
  fail "kiv backup exited with $?: $(cat backup.out)"
rm ICQ/Chats/Alice.txt ICQ/Bookmark/Links.htm
printf 'A contact list that changed after the backup\r\n' >ICQ/2000a/123456789.dat
mkdir kept
"$WINE" "$kiv" restore --icq-dir ICQ --keep-replaced kept backup.kiv </dev/null >restore.out 2>&1 ||
  fail "kiv restore exited with $?: $(cat restore.out)"
diff -r expected ICQ >restored.diff || fail "the restored installation differs: $(cat restored.diff)"
grep -rqs "changed after the backup" kept || fail "the contact list it replaced was not kept: $(find kept)"

"$WINE" "$brimvel" </dev/null >brimvel.out 2>&1 &
program=$!
# The window of this process (Wine names its process id on its windows), once shown.
window=""
for _ in $(seq 600); do
  window=$(xdotool search --onlyvisible --pid "$program" --name '^Brimvel 2\.30$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$program" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$window" ]; then
  import -window root brimvel.png 2>/dev/null || true
  ended="it still runs"
  kill -0 "$program" 2>/dev/null && kill "$program" || { status=0; wait "$program" || status=$?; ended="it ended with $status"; }
  fail "the window of brimvel.exe did not appear ($ended; the screen is in $work/brimvel.png): $(cat brimvel.out)"
fi
# Alt+F4 as a user types it, to the window given the focus; asked again every 2 s, as a
# window just shown may not take keys yet.
for tick in $(seq 300); do
  kill -0 "$program" 2>/dev/null || break
  if [ $((tick % 20)) -eq 1 ]; then
    xdotool windowfocus --sync "$window" key alt+F4 2>/dev/null || true
  fi
  sleep 0.1
done
if kill -0 "$program" 2>/dev/null; then
  kill "$program"
  fail "brimvel.exe did not end when its window was closed"
fi
status=0
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "brimvel.exe ended with $status after its window was closed"
cd / && rm -rf "$work"
echo "shipped programs: kiv.exe restored its backup byte for byte; brimvel.exe opened its window"
