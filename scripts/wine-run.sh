#!/bin/sh
# wine-run.sh PREFIX DLL_FOLDERS PROGRAM [ARGS...]
# Runs a program of the Windows build under Wine, in the given Wine prefix, with
# the folders of its DLLs (Unix paths joined by ":") on its PATH: the tests'
# emulator (CMAKE_CROSSCOMPILING_EMULATOR). Wine drops the QT_* variables of the
# Unix environment; the prefix carries them in its registry (HKCU\Environment),
# set by scripts/build-windows.sh.
export WINEPREFIX="$1"
WINEPATH=$(printf '%s' "$2" | awk -v RS=: -v ORS=';' '{ gsub("/", "\\"); print "Z:" $0 }')
export WINEPATH
shift 2
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$@"
