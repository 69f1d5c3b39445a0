#!/bin/sh
# Runs a Windows test program under Wine on a system whose code page is 1251: Wine takes
# the code page from the locale, and a Russian one gives 1251.
# Usage: in-code-page-1251.sh LOCALES EMULATOR... PROGRAM [ARGUMENTS...]
# LOCALES is a folder for the Russian locale, made on first use.
set -eu
locales=$1
shift
if [ ! -d "$locales/ru_RU.UTF-8" ]; then
  mkdir -p "$locales"
  LC_ALL=C.UTF-8 localedef -i ru_RU -f UTF-8 "$locales/ru_RU.UTF-8" || {
    echo "cannot make the ru_RU.UTF-8 locale (the package locales provides its sources)"
    exit 1
  }
fi
LOCPATH=$locales LC_ALL=ru_RU.UTF-8 exec "$@"
