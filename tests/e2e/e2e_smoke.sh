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
export LC_ALL=C.UTF-8

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (apt-get install xvfb xdotool)"
        exit 77
    fi
done

mkdir -p "$OUT"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pelko-e2e.XXXXXX")
XVFB_PID=""
APP_PID=""

cleanup() {
    if [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; then
        kill "$APP_PID" 2>/dev/null
        wait "$APP_PID" 2>/dev/null
    fi
    if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

log() { echo "e2e: $*"; }

windows_report() {
    [ -n "$APP_PID" ] || return
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '' 2>/dev/null); do
        echo "  window $w: $(xdotool getwindowname "$w" 2>/dev/null)"
    done
}

# fail <message>: reports on stderr and exits; called inside $(...) it ends only
# that subshell, so callers there add "|| exit 1".
fail() {
    {
        echo "e2e: FAIL: $*"
        echo "e2e: visible windows of the program:"
        windows_report
        if [ -n "$APP_PID" ] && [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
            import -window root "$OUT/failure.png" 2>/dev/null && echo "e2e: screen saved to $OUT/failure.png"
        fi
        echo "e2e: program output:"
        sed 's/^/  | /' "$WORK/pelko.log" 2>/dev/null
    } >&2
    exit 1
}

# A deadline in tenths of a second from now.
deadline() { echo $(( $(date +%s%N) / 100000000 + $1 * 10 )); }
now() { echo $(( $(date +%s%N) / 100000000 )); }

app_alive() { [ -n "$APP_PID" ] && kill -0 "$APP_PID" 2>/dev/null; }

# find_window <name regex>: the first visible window of the program so named.
find_window() {
    xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -n 1
}

# wait_window <name regex> <seconds> <what>: prints the window id.
wait_window() {
    local until w
    until=$(deadline "$2")
    while :; do
        w=$(find_window "$1")
        if [ -n "$w" ]; then
            echo "$w"
            return 0
        fi
        app_alive || fail "the program ended while waiting for $3"
        [ "$(now)" -lt "$until" ] || fail "no $3 within $2 s"
        sleep 0.05
    done
}

# wait_gone <window id> <seconds> <what>: until the window is no longer shown.
wait_gone() {
    local until
    until=$(deadline "$2")
    while xdotool search --all --onlyvisible --pid "$APP_PID" --name '' 2>/dev/null | grep -qx "$1"; do
        app_alive || return 0
        [ "$(now)" -lt "$until" ] || fail "$3 still open after $2 s"
        sleep 0.05
    done
}

# press <window id> <keys...>: focus the window (there is no window manager)
# and send the keys to it.
press() {
    local w=$1
    shift
    xdotool windowfocus --sync "$w" 2>/dev/null || fail "cannot focus window $w"
    xdotool key --clearmodifiers "$@"
}

# dismiss <name regex> <seconds> <what>: wait for a box, press Return, wait until it closed.
dismiss() {
    local w
    w=$(wait_window "$1" "$2" "$3") || exit 1
    log "dismissing $3"
    press "$w" Return
    wait_gone "$w" 10 "$3"
}

# wait_exit <seconds>: waits for the program to end and sets APP_STATUS.
wait_exit() {
    local until
    until=$(deadline "$1")
    while app_alive; do
        [ "$(now)" -lt "$until" ] || fail "the program did not end within $1 s of Alt+X"
        sleep 0.05
    done
    wait "$APP_PID"
    APP_STATUS=$?
    APP_PID=""
}

# --- the X server --------------------------------------------------------------------

start_xvfb() {
    local fifo="$WORK/displayfd" until
    mkfifo "$fifo"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$fifo" \
        >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local number=""
    # Xvfb writes the display number it took once it accepts clients.
    read -r -t 20 number <"$fifo" || true
    [ -n "$number" ] || { cat "$WORK/xvfb.log" >&2; fail "Xvfb did not start"; }
    export DISPLAY=":$number"
    until=$(deadline 10)
    until xdotool getdisplaygeometry >/dev/null 2>&1; do
        [ "$(now)" -lt "$until" ] || fail "display $DISPLAY does not answer"
        sleep 0.05
    done
    log "Xvfb on $DISPLAY"
}

# --- the prepared profile -------------------------------------------------------------

# QSettings writes non-ASCII group names as %UXXXX escapes:
#   フラッグ = %U30D5%U30E9%U30C3%U30B0, ユーザー名 = %U30E6%U30FC%U30B6%U30FC%U540D,
#   ウィンドウ位置(メイン) = %U30A6%U30A3%U30F3%U30C9%U30A6%U4F4D%U7F6E%28%U30E1%U30A4%U30F3%29
write_profile() {
    local conf="$1/Rindel/Pelko.conf"
    mkdir -p "$1/Rindel"
    cat >"$conf" <<'EOF'
[%U30A6%U30A3%U30F3%U30C9%U30A6%U4F4D%U7F6E%28%U30E1%U30A4%U30F3%29]
bottom=500
left=0
right=600
top=0

[%U30D5%U30E9%U30C3%U30B0]
m_AlwaysFlug=1
m_BGMFlug=1
m_KeyBoardDlgFlug=1
m_ModeFlug=0
m_SetDlgFlug=1
m_TimeFlug=4
m_TypeFlug=1

[%U30E6%U30FC%U30B6%U30FC%U540D]
m_UserNameStr=e2e

[%U30ED%U30B0%U30B5%U30A4%U30BA]
m_MaxLogSize=20
EOF
}

start_app() {
    "$PELKO" >>"$WORK/pelko.log" 2>&1 &
    APP_PID=$!
}

# shot <window id> <png>: a screenshot for people to look at, when ImageMagick
# is there. Without a window manager every window sits at (0, 0): raise it
# first and give the X server a moment to repaint it. Nothing is checked here.
shot() {
    command -v import >/dev/null || return 0
    xdotool windowraise "$1" 2>/dev/null
    sleep 0.3
    import -window "$1" "$2" 2>/dev/null
}

# size_of <window id>: "width height"
size_of() {
    xdotool getwindowgeometry "$1" | awk '/Geometry:/ { split($2, s, "x"); print s[1], s[2] }'
}

# --- run 1: one whole drill -------------------------------------------------------------

start_xvfb

export XDG_CONFIG_HOME="$WORK/config"
export PELKO_DATA_DIR="$WORK/data"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$PELKO_DATA_DIR" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
write_profile "$XDG_CONFIG_HOME"

start_app
# The caption carries the user name: no name prompt came first.
MAIN=$(wait_window 'e2e.* - Pelko$' 20 "main window") || exit 1
KEYS=$(wait_window '^キーボード$' 10 "keyboard guide") || exit 1
PANEL=$(wait_window '^設定$' 10 "settings panel") || exit 1
log "main window $MAIN: $(xdotool getwindowname "$MAIN")"
declare -A SIZE1
SIZE1[main]=$(size_of "$MAIN")
SIZE1[keys]=$(size_of "$KEYS")
SIZE1[panel]=$(size_of "$PANEL")
shot "$KEYS" "$OUT/scale1-keys.png"
shot "$PANEL" "$OUT/scale1-panel.png"

# Space starts the drill; then any 100 keys finish it (no time limit is set,
# so a slow machine cannot end it early). Letters only: a space typed after an
# early end would start a new drill.
LETTERS=""
while [ ${#LETTERS} -lt 100 ]; do LETTERS="${LETTERS}qwertyuiopasdfghjklzxcvbnm"; done
LETTERS=${LETTERS:0:100}
xdotool windowfocus --sync "$MAIN" || fail "cannot focus the main window"
xdotool key --clearmodifiers space
xdotool type --delay 15 --clearmodifiers "$LETTERS"
log "typed ${#LETTERS} keys"

dismiss '^”指走り！”$' 20 '"Ｆｉｎｉｓｈ！！"'
dismiss '^成績$' 10 'result dialog "成績"'

# A new best record is announced before the log is written, so once the log
# exists no box can come any more.
LOG_FILE="$PELKO_DATA_DIR/e2e/RndDetail.dat"
until_log=$(deadline 15)
RECORD_BOX=no
while [ ! -s "$LOG_FILE" ]; do
    box=$(find_window '^指走り！$')
    if [ -n "$box" ]; then
        log 'dismissing "最高記録を更新しました"'
        press "$box" Return
        wait_gone "$box" 10 "new-record box"
        RECORD_BOX=yes
    fi
    app_alive || fail "the program ended before it wrote $LOG_FILE"
    [ "$(now)" -lt "$until_log" ] || fail "no log file $LOG_FILE within 15 s of the result dialog"
    sleep 0.05
done
log "log written ($(stat -c %s "$LOG_FILE") bytes), new-record box shown: $RECORD_BOX"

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

press "$MAIN" alt+x
wait_exit 15
[ "$APP_STATUS" -eq 0 ] || fail "the program exited with status $APP_STATUS"
log "the program ended with status 0"

# --- what the program wrote --------------------------------------------------------------

SET_FILE="$PELKO_DATA_DIR/e2e/Set.dat"
[ -f "$SET_FILE" ] || fail "no $SET_FILE"
[ "$(stat -c %s "$SET_FILE")" -eq 28 ] || fail "Set.dat is $(stat -c %s "$SET_FILE") bytes, not 28"
# Keyboard guide 1, panel 1, time level 4, type 1, melody 1, mode 0, 20 records kept.
SET_VALUES=$(od -An -t d4 -v --endian=little "$SET_FILE" | xargs)
[ "$SET_VALUES" = "1 1 4 1 1 0 20" ] || fail "Set.dat holds \"$SET_VALUES\", expected \"1 1 4 1 1 0 20\""

# The log starts with its record count, one finished drill.
COUNT=$(od -An -t d4 -N 4 --endian=little "$LOG_FILE" | xargs)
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
MAIN=$(wait_window 'e2e.* - Pelko$' 20 "main window at scale 2") || exit 1
KEYS=$(wait_window '^キーボード$' 10 "keyboard guide at scale 2") || exit 1
PANEL=$(wait_window '^設定$' 10 "settings panel at scale 2") || exit 1
# A few keys of a drill to see the grid and the lit key at scale 2, then
# "中止（&T）" (Alt+T) stops it with "中止しました。".
xdotool windowfocus --sync "$MAIN" || fail "cannot focus the main window at scale 2"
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
    read -r w2 h2 <<<"$(size_of "${WIN[$k]}")"
    # The saved main rectangle (600 x 500) fits the screen at both scales.
    if [ $((w2 - 2 * w1)) -gt 1 ] || [ $((2 * w1 - w2)) -gt 1 ] \
        || [ $((h2 - 2 * h1)) -gt 1 ] || [ $((2 * h1 - h2)) -gt 1 ]; then
        fail "$k window is ${w2}x${h2} at scale 2, ${w1}x${h1} at scale 1"
    fi
    shot "${WIN[$k]}" "$OUT/scale2-$k.png"
done
log "at scale 2 every window is twice its size at scale 1 (screenshots in $OUT)"
press "$ABOUT" Escape
wait_gone "$ABOUT" 10 "About box at scale 2"
press "$MAIN" alt+x
wait_exit 15
[ "$APP_STATUS" -eq 0 ] || fail "the program exited with status $APP_STATUS at scale 2"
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
