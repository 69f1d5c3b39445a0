#!/bin/sh
# Names across systems: an archive made by the native kiv, expanded and packed again by
# the Windows kiv under Wine, and expanded by the native kiv once more, keeps its names;
# a name the code page cannot write is refused on both sides with that reason.
# Usage: kiv_names_round_trip.sh NATIVE_KIV LOCALES WORKDIR [EMULATOR...] KIV_EXE
# LOCALES is a folder for a Russian locale made once, which gives Wine code page 1251.
set -eu
native=$1
locales=$2
work=$3
shift 3
if [ ! -x "$native" ]; then
  echo "no native kiv at $native: build the linux preset first"
  exit 77
fi
export LC_ALL=C.UTF-8
if [ ! -d "$locales/ru_RU.UTF-8" ]; then
  mkdir -p "$locales"
  localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" || {
    echo "cannot make the ru_RU.UTF-8 locale (the package locales provides its sources)"
    exit 1
  }
fi
rm -rf "$work" && mkdir -p "$work"
cd "$work"

# round_trip NAME CODE-PAGE WINE-LOCALE MEMBER-NAME-BYTES EMULATOR... KIV_EXE
round_trip() {
  name=$1 codepage=$2 winelocale=$3 member=$4
  shift 4
  trip=trip-$codepage
  mkdir -p "$trip/in" "$trip/windows" "$trip/back"
  printf 'contents of %s' "$name" > "$trip/in/$name"
  printf "$member" > "$trip/member-name"
  length=$(wc -c < "$trip/member-name")

  "$native" create --code-page "$codepage" "$trip/native.kiv" "$trip/in/$name"
  dd if="$trip/native.kiv" bs=1 skip=17 count="$length" 2>/dev/null | cmp - "$trip/member-name"
  LOCPATH=$locales LC_ALL=$winelocale "$@" extract "$trip/native.kiv" "$trip/windows"
  cmp "$trip/in/$name" "$trip/windows/$name"
  LOCPATH=$locales LC_ALL=$winelocale "$@" create "$trip/windows.kiv" "$trip/windows/$name"
  dd if="$trip/windows.kiv" bs=1 skip=17 count="$length" 2>/dev/null | cmp - "$trip/member-name"
  "$native" extract --code-page "$codepage" "$trip/windows.kiv" "$trip/back"
  cmp "$trip/in/$name" "$trip/back/$name"
  [ "$(ls "$trip/back")" = "$name" ]
}

round_trip "Müller.txt" 1252 C.UTF-8 'M\374ller.txt' "$@"
round_trip "Привет.txt" 1251 ru_RU.UTF-8 '\317\360\350\342\345\362.txt' "$@"

# refused WHO COMMAND...: the name does not fit code page 1252, and is said so.
refused() {
  who=$1
  shift
  status=0
  "$@" create "refused-$who.kiv" 日本.txt 2> "refused-$who.txt" || status=$?
  [ "$status" -eq 1 ]
  grep -q "left out .*: the file's name cannot be written in the archive: .*code page.*1252" "refused-$who.txt"
  ! grep -q "does not exist" "refused-$who.txt"
  [ ! -e "refused-$who.kiv" ]
}
printf 'nihon' > 日本.txt
refused native "$native"
refused windows "$@"
echo "kiv names round trip: ok"
