#!/usr/bin/env bash
# End-to-end smoke run of the real program in its own X server.
#
#   e2e_smoke.sh <pelko executable> <folder for screenshots and logs>
#
# Starts Xvfb on a free display, prepares a profile (user "e2e", never asked
# for a name, no time limit), starts a drill with Space, types 100 keys with
# xdotool, dismisses "Ｆｉｎｉｓｈ！！", the result dialog "成績" and the
# new-record box when it comes, quits with "終了(&X)" (Alt+X) and checks the
# exit status and the files the program wrote. Then the program is started
# once more with QT_SCALE_FACTOR=2 and every window must come up at twice the
# size it had at scale 1.
#
# Every wait polls with a deadline and gives up at once when the program has
# died; nothing relies on a fixed sleep. Exit 77 (skipped) when Xvfb or
# xdotool is missing.
set -u

PELKO=${1:?usage: e2e_smoke.sh <pelko> <output folder>}
OUT=${2:?usage: e2e_smoke.sh <pelko> <output folder>}
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"

# --- run 1: one whole drill -------------------------------------------------------------

# A screen tall enough for the main window at scale 2 (1204 x 1050 with its frame).
start_xvfb 1920x1200

use_own_folders

start_app
# The caption carries the user name: no name prompt came first.
MAIN=$(wait_window 'e2e.* - Pelko$' 60 "main window") || exit 1
KEYS=$(wait_window '^キーボード$' 10 "keyboard guide") || exit 1
PANEL=$(wait_window '^設定$' 10 "settings panel") || exit 1
log "main window $MAIN: $(xdotool getwindowname "$MAIN")"
declare -A SIZE1
# The main window keeps its outer rectangle: under a window manager its frame
# does not grow with the scale, so its outer size is what doubles.
SIZE1[main]=$(outer_size_of "$MAIN")
SIZE1[keys]=$(size_of "$KEYS")
SIZE1[panel]=$(size_of "$PANEL")
shot "$KEYS" "$OUT/scale1-keys.png"
shot "$PANEL" "$OUT/scale1-panel.png"

# Space starts the drill; then any 100 keys finish it (no time limit is set,
# so a slow machine cannot end it early). Letters only: a space typed after an
# early end would start a new drill.
LETTERS=$(letters 100)
focus "$MAIN"
xdotool key --clearmodifiers space
xdotool type --delay 15 --clearmodifiers "$LETTERS"
log "typed ${#LETTERS} keys"

# The drill is kept the moment it ends: its log is written before the first box.
LOG_FILE="$PELKO_DATA_DIR/e2e/RndDetail.dat"
FINISH=$(wait_window '^”指走り！”$' 20 '"Ｆｉｎｉｓｈ！！"') || exit 1
[ -s "$LOG_FILE" ] || fail "no log file $LOG_FILE while \"Ｆｉｎｉｓｈ！！\" is shown"
log "log written ($(stat -c %s "$LOG_FILE") bytes) before the first box"
log 'dismissing "Ｆｉｎｉｓｈ！！"'
press "$FINISH" Return
wait_gone "$FINISH" 10 '"Ｆｉｎｉｓｈ！！"'
dismiss '^成績$' 10 'result dialog "成績"'

# A new best record (any hit beats the empty record) is announced after the result.
dismiss_record_box
log "new-record box shown: $RECORD_BOX"

shot "$MAIN" "$OUT/scale1-main-after-drill.png"

# "情報(&J)" opens the About box, Esc closes it.
press "$MAIN" alt+j
ABOUT=$(wait_window 'のバージョン情報$' 10 "About box") || exit 1
SIZE1[about]=$(size_of "$ABOUT")
shot "$ABOUT" "$OUT/scale1-about.png"
press "$ABOUT" Escape
wait_gone "$ABOUT" 10 "About box"

# "統計（&G）" opens the statistics window over the drill just typed.
press "$MAIN" alt+g
STATS=$(wait_window '^e2e---統計$' 10 "statistics window") || exit 1
shot "$STATS" "$OUT/scale1-stats.png"
press "$STATS" Escape
wait_gone "$STATS" 10 "statistics window"

quit_app "$MAIN"
log "the program ended with status 0"

# --- what the program wrote --------------------------------------------------------------

SET_FILE="$PELKO_DATA_DIR/e2e/Set.dat"
[ -f "$SET_FILE" ] || fail "no $SET_FILE"
[ "$(stat -c %s "$SET_FILE")" -eq 28 ] || fail "Set.dat is $(stat -c %s "$SET_FILE") bytes, not 28"
# Keyboard guide 1, panel 1, time level 4, type 1, melody 1, mode 0, 20 records kept.
SET_VALUES=$(set_values "$SET_FILE")
[ "$SET_VALUES" = "1 1 4 1 1 0 20" ] || fail "Set.dat holds \"$SET_VALUES\", expected \"1 1 4 1 1 0 20\""

# The log starts with its record count, one finished drill.
COUNT=$(record_count "$LOG_FILE")
[ "$COUNT" = "1" ] || fail "RndDetail.dat counts \"$COUNT\" records, expected 1"

CONF="$XDG_CONFIG_HOME/Rindel/Pelko.conf"
grep -qx 'm_UserNameStr=e2e' "$CONF" || fail "the profile lost the user name"
grep -qx 'm_AlwaysFlug=1' "$CONF" || fail "the profile lost m_AlwaysFlug"
grep -qx 'm_TimeFlug=4' "$CONF" || fail "the profile lost m_TimeFlug"
log "Set.dat, RndDetail.dat and the profile are as expected"

# The drill is in the history with its 100 keystrokes; the hits of the
# keystrokes are the drill's hits.
HISTORY="$PELKO_DATA_DIR/e2e/history.sqlite"
[ -s "$HISTORY" ] || fail "no history $HISTORY"
if command -v sqlite3 >/dev/null; then
    ROW=$(sqlite3 "$HISTORY" "SELECT count(*), sum(hits), sum(misses), sum(length(keys) > 0) FROM drills")
    KEYROW=$(sqlite3 "$HISTORY" "SELECT count(*), sum(asked = typed) FROM keystrokes")
    read -r N HITS MISSES _ <<<"$(tr '|' ' ' <<<"$ROW")"
    read -r K KHITS <<<"$(tr '|' ' ' <<<"$KEYROW")"
    [ "$N" = 1 ] || fail "the history holds $N drills, expected 1"
    [ "$K" = 100 ] || fail "the history holds $K keystrokes, expected 100"
    [ "$KHITS" = "$HITS" ] && [ $((HITS + MISSES)) -eq 100 ] \
        || fail "history figures disagree: drill $HITS hits $MISSES misses, keystrokes $KHITS hits"
    log "history: 1 drill, 100 keystrokes, $HITS hits"
fi

# --- run 2: a display scale of 2 ---------------------------------------------------------

export QT_SCALE_FACTOR=2
start_app
MAIN=$(wait_window 'e2e.* - Pelko$' 60 "main window at scale 2") || exit 1
KEYS=$(wait_window '^キーボード$' 10 "keyboard guide at scale 2") || exit 1
PANEL=$(wait_window '^設定$' 10 "settings panel at scale 2") || exit 1
# A few keys of a drill to see the grid and the lit key at scale 2, then
# "中止（&T）" (Alt+T) stops it with "中止しました。".
focus "$MAIN"
xdotool key --clearmodifiers space
xdotool type --delay 15 --clearmodifiers "${LETTERS:0:12}"
shot "$MAIN" "$OUT/scale2-main-drill.png"
shot "$KEYS" "$OUT/scale2-keys-drill.png"
press "$MAIN" alt+t
dismiss '^”指走り！”$' 10 '"中止しました。"'

press "$MAIN" alt+j
ABOUT=$(wait_window 'のバージョン情報$' 10 "About box at scale 2") || exit 1
declare -A WIN=([main]=$MAIN [keys]=$KEYS [panel]=$PANEL [about]=$ABOUT)
for k in main keys panel about; do
    read -r w1 h1 <<<"${SIZE1[$k]}"
    if [ "$k" = main ]; then
        read -r w2 h2 <<<"$(outer_size_of "${WIN[$k]}")"
    else
        read -r w2 h2 <<<"$(size_of "${WIN[$k]}")"
    fi
    # The saved main rectangle (600 x 500) fits the screen at both scales. The
    # frame's width in whole pixels is half a pixel at scale 2: one more pixel
    # of rounding on each side for the main window's outer size.
    tol=1
    [ "$k" != main ] || tol=2
    if [ $((w2 - 2 * w1)) -gt $tol ] || [ $((2 * w1 - w2)) -gt $tol ] \
        || [ $((h2 - 2 * h1)) -gt $tol ] || [ $((2 * h1 - h2)) -gt $tol ]; then
        fail "$k window is ${w2}x${h2} at scale 2, ${w1}x${h1} at scale 1"
    fi
    shot "${WIN[$k]}" "$OUT/scale2-$k.png"
done
log "at scale 2 every window is twice its size at scale 1 (screenshots in $OUT)"
press "$ABOUT" Escape
wait_gone "$ABOUT" 10 "About box at scale 2"
quit_app "$MAIN" "at scale 2"
if command -v sqlite3 >/dev/null; then
    N=$(sqlite3 "$HISTORY" "SELECT count(*) FROM drills")
    [ "$N" = 1 ] || fail "the stopped drill reached the history ($N drills)"
fi

if [ -s "$WORK/pelko.log" ]; then
    log "program output (not checked):"
    sed 's/^/  | /' "$WORK/pelko.log"
fi
log "PASS"
exit 0
