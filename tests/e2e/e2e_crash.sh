#!/usr/bin/env bash
# End-to-end run of a crash between a drill's log and its history, in the real
# program and its own X server.
#
#   e2e_crash.sh <pelko executable> <folder for screenshots and logs>
#
# The program is started with PELKO_TEST_CRASH_AFTER_LOG set: a drill typed with
# xdotool ends the program right after its log is written, before the history
# has it and before any box. The log must hold the drill. A second start, as
# usual, must add the drill to the history from what was kept for it, with its
# 100 keystrokes, and leave nothing pending. Exit 77 (skipped) when Xvfb or
# xdotool is missing.
set -u

PELKO=${1:?usage: e2e_crash.sh <pelko> <output folder>}
OUT=${2:?usage: e2e_crash.sh <pelko> <output folder>}
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"

start_xvfb

use_own_folders

USER_DIR="$PELKO_DATA_DIR/e2e"
LOG_FILE="$USER_DIR/RndDetail.dat"
PENDING="$USER_DIR/history-pending.json"
EXPORT="$WORK/history.json"

# --- run 1: the drill ends the program between the log and the history --------------------

export PELKO_TEST_CRASH_AFTER_LOG=1
start_app
unset PELKO_TEST_CRASH_AFTER_LOG
MAIN=$(wait_window 'e2e.* - Pelko$' 60 "main window") || exit 1
LETTERS=$(letters 100)
focus "$MAIN"
xdotool key --clearmodifiers space
xdotool type --delay 15 --clearmodifiers "$LETTERS"
log "typed ${#LETTERS} keys"
wait_exit 20
[ "$APP_STATUS" -eq 86 ] || fail "the program ended with status $APP_STATUS, not at the crash point (86)"
log "the program ended at the crash point"

[ -s "$LOG_FILE" ] || fail "the drill's log $LOG_FILE was not written before the crash"
COUNT=$(record_count "$LOG_FILE")
[ "$COUNT" = "1" ] || fail "RndDetail.dat counts \"$COUNT\" records, expected 1"
[ -s "$PENDING" ] || fail "nothing was kept for the history ($PENDING)"
"$PELKO" --export-history "$EXPORT" --user e2e >"$WORK/export1.log" 2>&1 \
    || fail "the history export failed: $(cat "$WORK/export1.log")"
[ "$(grep -o '"keystrokes"' "$EXPORT" | wc -l)" -eq 0 ] || fail "the history already held the drill before the next start"
log "after the crash: the log holds the drill, the history does not"

# --- run 2: the next start repairs the history ---------------------------------------------

start_app
MAIN=$(wait_window 'e2e.* - Pelko$' 60 "main window of the second start") || exit 1
wait_until 15 "repair of the kept drill (still pending: $PENDING)" test ! -e "$PENDING"
quit_app "$MAIN"

rm -f "$EXPORT"
"$PELKO" --export-history "$EXPORT" --user e2e >"$WORK/export2.log" 2>&1 \
    || fail "the history export failed: $(cat "$WORK/export2.log")"
DRILLS=$(grep -o '"keystrokes"' "$EXPORT" | wc -l)
KEYS=$(grep -o '"position"' "$EXPORT" | wc -l)
[ "$DRILLS" -eq 1 ] || fail "the history holds $DRILLS drills after the repair, expected 1"
[ "$KEYS" -eq 100 ] || fail "the repaired drill has $KEYS keystrokes, expected 100"
COUNT=$(record_count "$LOG_FILE")
[ "$COUNT" = "1" ] || fail "RndDetail.dat counts \"$COUNT\" records after the repair, expected 1"
log "the next start added the drill to the history with its 100 keystrokes"
