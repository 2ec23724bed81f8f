#!/bin/sh
# wine-run.sh PREFIX DLL_FOLDER PROGRAM [ARGS...]
# Runs a program of the Windows build under Wine, in the given Wine prefix, with
# the Qt DLLs' folder on its PATH: the tests' emulator (CMAKE_CROSSCOMPILING_EMULATOR).
# Wine drops the QT_* variables of the Unix environment; the prefix carries them
# in its registry (HKCU\Environment), set by scripts/build-windows.sh.
export WINEPREFIX="$1"
WINEPATH=$(printf 'Z:%s' "$2" | tr / '\\')
export WINEPATH
shift 2
export WINEDEBUG="${WINEDEBUG:--all}"
exec wine "$@"
