#!/bin/sh
# wine-run.sh PREFIX DLL_FOLDERS PROGRAM [ARGS...]
# Runs a program of the Windows build under Wine, in the given Wine prefix, with
# the folders of its DLLs (Unix paths joined by ":") on its PATH: the tests'
# emulator (CMAKE_CROSSCOMPILING_EMULATOR). Wine drops the QT_* variables of the
# Unix environment; the prefix carries them in its registry (HKCU\Environment),
# set by scripts/build-windows.sh.
#
# The program's output goes to a file first and is shown when it has ended: Wine
# services that the program starts (and that outlive it) take over its standard
# handles, and a pipe they hold open would keep the test waiting for its timeout.
export WINEPREFIX="$1"
WINEPATH=$(printf '%s' "$2" | awk -v RS=: -v ORS=';' '{ gsub("/", "\\"); print "Z:" $0 }')
export WINEPATH
shift 2
export WINEDEBUG="${WINEDEBUG:--all}"
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX") || exit 1
wine "$@" </dev/null >"$output" 2>&1
status=$?
cat "$output"
rm -f "$output"
exit "$status"
