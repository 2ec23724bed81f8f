#!/usr/bin/env bash
# The Windows installer under Wine, end to end:
#
#   scripts/wine-e2e.sh <installer .exe> <folder for screenshots and logs> <drill_log_bytes>
#
# In a fresh Wine prefix and its own Xvfb (with openbox): installs silently (/S),
# checks the program and its Start-menu entry, starts the installed program with a
# prepared profile in its roaming application data folder (user "e2e", never asked
# for a name, no time limit), types a drill with xdotool, dismisses the boxes and
# quits; checks the record files and the profile the program wrote (the drill's log
# byte for byte against what the Linux build's writer gives for the same drill:
# drill_log_bytes of a Linux build, tests/e2e), starts it again
# (no name prompt: the profile survived), then uninstalls silently and checks that the
# program and its Start-menu entry are gone and the records stayed.
set -u

usage="usage: wine-e2e.sh <installer .exe> <output folder> <drill_log_bytes>"
INSTALLER=${1:?$usage}
OUT=${2:?$usage}
LOG_BYTES=${3:?$usage}
INSTALLER=$(realpath "$INSTALLER")
PELKO=wine
# shellcheck source=../tests/e2e/e2e_lib.sh
. "$(dirname "$0")/../tests/e2e/e2e_lib.sh"

export WINEPREFIX="$WORK/prefix"
# A Japanese Windows: Wine takes its user's locale from the Unix one (C would be
# English there). Only Wine gets it: this machine's own tools keep theirs.
printf '#!/bin/sh\nLC_ALL=ja_JP.UTF-8 exec wine "$@"\n' >"$WORK/jwine"
chmod +x "$WORK/jwine"
PELKO=$WORK/jwine
jwine() { "$PELKO" "$@"; }
# Wine gives a window's name in Unicode only as _NET_WM_NAME (its WM_NAME has the
# Unix locale's characters), which xdotool's search does not read: the names it
# reads for each window of the program are matched here.
find_window() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '.*' 2>/dev/null); do
        if xdotool getwindowname "$w" 2>/dev/null | grep -qE -- "$1"; then
            echo "$w"
            return
        fi
    done
}
export WINEDEBUG=-all
# No desktop files or menus of the Unix side for the Start-menu entries.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
wine_cleanup() {
    wineserver -k 2>/dev/null
    cleanup
}
trap wine_cleanup EXIT

log "making a Wine prefix"
LC_ALL=ja_JP.UTF-8 wineboot -i >/dev/null 2>&1 || fail "wineboot failed"
C="$WINEPREFIX/drive_c"
WUSER=$(ls "$C/users" | grep -vx Public | head -n 1)
APPDATA="$C/users/$WUSER/AppData/Roaming"
[ -d "$APPDATA" ] || fail "no roaming application data folder in the new prefix"

start_xvfb

# --- install -----------------------------------------------------------------------

log "installing $(basename "$INSTALLER") silently"
jwine "$INSTALLER" /S >"$WORK/install.log" 2>&1 || fail "the installer failed: $(cat "$WORK/install.log")"
wineserver -w
DIR="$C/Program Files/Pelko"
for f in pelko.exe Qt6Core.dll Qt6Widgets.dll qt.conf plugins/platforms/qwindows.dll \
         plugins/sqldrivers/qsqlite.dll translations/qtbase_ja.qm Uninstall.exe; do
    [ -f "$DIR/$f" ] || fail "the installation lacks $f"
done
MENU="$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Pelko"
[ -f "$MENU/Pelko.lnk" ] || fail "no Start-menu entry ($(ls "$MENU" 2>&1))"
log "installed into C:\\Program Files\\Pelko, Start-menu entry $(ls "$MENU" | xargs)"

# --- run 1: one whole drill ----------------------------------------------------------

write_profile "$APPDATA"
mv "$APPDATA/Rindel/Pelko.conf" "$APPDATA/Rindel/Pelko.ini"
# The drill is drawn from the calendar second it begins in: one of these.
FIRST_SEED=$(date +%s)
start_app "C:\\Program Files\\Pelko\\pelko.exe"
MAIN=$(wait_window 'e2e.* - Pelko$' 60 "main window") || exit 1
KEYS=$(wait_window '^キーボード$' 20 "keyboard guide") || exit 1
wait_window '^設定$' 20 "settings panel" >/dev/null || exit 1
log "main window $MAIN: $(xdotool getwindowname "$MAIN")"
sleep 1
import -window root "$OUT/wine-start.png" 2>/dev/null

LETTERS=$(letters 100)
xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN" || fail "cannot focus the main window"
xdotool key --clearmodifiers space
sleep 0.3
LAST_SEED=$(date +%s)
xdotool type --delay 40 --clearmodifiers "$LETTERS"
log "typed ${#LETTERS} keys"
import -window root "$OUT/wine-typed.png" 2>/dev/null

DATA="$APPDATA/Rindel/Pelko/e2e"
LOG_FILE="$DATA/RndDetail.dat"
# The drill is kept (log and history) before its first box shows.
dismiss '^”指走り！”$' 30 '"Ｆｉｎｉｓｈ！！"'
[ -s "$LOG_FILE" ] || fail "no log file $LOG_FILE when \"Ｆｉｎｉｓｈ！！\" was shown"
dismiss '^成績$' 20 'result dialog "成績"'
dismiss_record_box
log "log written ($(stat -c %s "$LOG_FILE") bytes)"
sleep 0.5
import -window root "$OUT/wine-after-drill.png" 2>/dev/null

press "$MAIN" alt+x
wait_exit 30
[ "$APP_STATUS" -eq 0 ] || fail "the program exited with status $APP_STATUS"
wineserver -w

SET_FILE="$DATA/Set.dat"
[ -f "$SET_FILE" ] || fail "no $SET_FILE"
SET_VALUES=$(set_values "$SET_FILE")
[ "$SET_VALUES" = "1 1 4 1 1 0 20" ] || fail "Set.dat holds \"$SET_VALUES\", expected \"1 1 4 1 1 0 20\""
COUNT=$(record_count "$LOG_FILE")
[ "$COUNT" = "1" ] || fail "RndDetail.dat counts \"$COUNT\" records, expected 1"
INI="$APPDATA/Rindel/Pelko.ini"
# QSettings ends the lines of a Windows INI file with CR LF.
tr -d '\r' <"$INI" | grep -qx 'm_UserNameStr=e2e' || fail "the profile lost the user name"
# Written by the program itself at its end: the keyboard guide's place.
grep -q '^\[%U30A6%U30A3%U30F3%U30C9%U30A6%U4F4D%U7F6E%28%U30AD' "$INI" \
    || fail "the program did not write its window places into the profile"
[ -s "$DATA/history.sqlite" ] || fail "no drill history"
cp "$LOG_FILE" "$OUT/wine-RndDetail.dat"
SEED=$("$LOG_BYTES" 1 0 "$FIRST_SEED" "$LAST_SEED" "$LETTERS" "$LOG_FILE" 2>"$WORK/log-bytes.err") \
    || fail "RndDetail.dat is not what the Linux writer gives for the same drill (seeds $FIRST_SEED-$LAST_SEED): $(cat "$WORK/log-bytes.err")"
log "Set.dat, the history and the profile are as expected; RndDetail.dat ($(stat -c %s "$LOG_FILE") bytes)" \
    "is byte for byte the Linux writer's for the drill of seed $SEED"

# --- run 2: the profile survived ---------------------------------------------------------

start_app "C:\\Program Files\\Pelko\\pelko.exe"
MAIN=$(wait_window 'e2e.* - Pelko$' 60 "main window of the second start") || exit 1
[ -z "$(find_window 'ユーザー名の設定')" ] || fail "the second start asked for the user name"
sleep 1
import -window root "$OUT/wine-restart.png" 2>/dev/null
press "$MAIN" alt+x
wait_exit 30
[ "$APP_STATUS" -eq 0 ] || fail "the second start exited with status $APP_STATUS"
wineserver -w
log "second start: no name prompt, ended with status 0"

# --- uninstall -------------------------------------------------------------------------

jwine "$DIR/Uninstall.exe" /S >"$WORK/uninstall.log" 2>&1 || fail "the uninstaller failed"
# The uninstaller runs from a copy of itself and ends after this command returned.
until_gone=$(deadline 60)
while [ -e "$DIR/pelko.exe" ] || [ -e "$MENU" ]; do
    [ "$(now)" -lt "$until_gone" ] || fail "the uninstaller left $(ls "$DIR" "$MENU" 2>&1 | xargs)"
    sleep 0.2
done
wineserver -w
[ -s "$LOG_FILE" ] || fail "the uninstaller removed the records"
log "uninstalled: program and Start-menu entry gone, the records kept"
log "PASS"
