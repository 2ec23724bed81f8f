#!/usr/bin/env bash
# End-to-end run of the program's windows on a desktop: openbox under Xvfb.
#
#   e2e_desktop.sh <pelko executable> <folder for screenshots and logs>
#
# 1. Three starts and quits with the keyboard guide and the settings panel on:
#    every window comes back where it was left (frame and size), nothing
#    creeps, every title bar is on the screen and the companions lie beside the
#    main window, not over it.
# 2. The close boxes of the guide and the panel close them; the profile then
#    keeps them off.
# 3. The score sheet "成績表" closed with Esc and with its close box asks nothing.
# 4. Closing the name prompt with its close box ends the program quietly, status 0.
# 5. The statistics window opens inside the screen at 1920x1080, 1280x1024 and
#    800x600, and at the scales 1.5 and 2 on 1280x1024; a screenshot of each
#    for people to look at.
#
# Exit 77 (skipped) when Xvfb, xdotool or openbox is missing.
set -u

PELKO=${1:?usage: e2e_desktop.sh <pelko> <output folder>}
OUT=${2:?usage: e2e_desktop.sh <pelko> <output folder>}
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"

require "openbox x11-utils" openbox xprop xwininfo
unset E2E_NO_WM

CONF_SECTION_MAIN='%U30A6%U30A3%U30F3%U30C9%U30A6%U4F4D%U7F6E%28%U30E1%U30A4%U30F3%29'

# inside_screen <what> <x y w h>: the whole frame on the screen.
inside_screen() {
    local what=$1 x y w h sw sh
    read -r x y w h <<<"$2"
    read -r sw sh <<<"$(xdotool getdisplaygeometry)"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$sw" ] && [ $((y + h)) -le "$sh" ] \
        || fail "$what ($x,$y ${w}x$h) is not inside the ${sw}x$sh screen"
}

# apart <what> <x y w h> <x y w h>: the two frames do not overlap.
apart() {
    local ax ay aw ah bx by bw bh
    read -r ax ay aw ah <<<"$2"
    read -r bx by bw bh <<<"$3"
    if [ $((ax + aw)) -le "$bx" ] || [ $((bx + bw)) -le "$ax" ] || [ $((ay + ah)) -le "$by" ] \
        || [ $((by + bh)) -le "$ay" ]; then
        return 0
    fi
    fail "$1: ($2) and ($3) overlap"
}

# no_box <seconds> <what>: no message box of the program comes up.
no_box() {
    local until
    until=$(deadline "$1")
    while [ "$(now)" -lt "$until" ]; do
        [ -z "$(find_window '^”指走り！”$')" ] || fail "$2"
        sleep 0.1
    done
}

start_main() {
    start_app "$@"
    MAIN=$(wait_window 'e2e.* - Pelko$' 60 "main window") || exit 1
}

# settled_frames <window ids...>: their frames joined by "|", read once they
# hold still (the companions are placed again once the window manager has
# framed them; a box is framed a moment after it shows).
settled_frames() {
    local before="" now_ i w
    for i in $(seq 1 40); do
        now_=""
        for w in "$@"; do now_="$now_${now_:+|}$(frame_of "$w")"; done
        [ "$now_" = "$before" ] && { echo "$now_"; return 0; }
        before=$now_
        sleep 0.25
    done
    echo "$now_"
}

# --- 1. windows stay where they were left ----------------------------------------------

start_xvfb 1280x1024
use_own_folders
CONF="$XDG_CONFIG_HOME/Rindel/Pelko.conf"

FIRST=""
for run in 1 2 3; do
    start_main
    KEYS=$(wait_window '^キーボード$' 10 "keyboard guide") || exit 1
    PANEL=$(wait_window '^設定$' 10 "settings panel") || exit 1
    FRAMES=$(settled_frames "$MAIN" "$KEYS" "$PANEL")
    log "start $run: main, guide, panel at $FRAMES"
    IFS='|' read -r FM FK FP <<<"$FRAMES"
    inside_screen "main window" "$FM"
    inside_screen "keyboard guide" "$FK"
    inside_screen "settings panel" "$FP"
    apart "guide and main window" "$FK" "$FM"
    apart "panel and main window" "$FP" "$FM"
    if [ -z "$FIRST" ]; then
        FIRST=$FRAMES
        import -window root "$OUT/desktop-1280x1024.png" 2>/dev/null
    else
        [ "$FRAMES" = "$FIRST" ] || fail "start $run: windows at $FRAMES, at the first start $FIRST"
    fi
    if [ "$run" -lt 3 ]; then
        quit_app "$MAIN"
    fi
done
# The kept main rectangle is the outer one the window manager shows.
read -r x y w h <<<"$FM"
KEPT=$(sed -n "/^\[$CONF_SECTION_MAIN\]/,/^\[/p" "$CONF" | grep -E '^(left|top|right|bottom)=' | sort | tr '\n' ' ')
[ "$KEPT" = "bottom=$((y + h)) left=$x right=$((x + w)) top=$y " ] \
    || fail "the profile keeps the main window as \"$KEPT\", the frame is at $FM"
log "three starts: every window where it was left; the profile keeps the frame ($KEPT)"

# --- 2. the companions' close boxes -------------------------------------------------------

click_close_box "$KEYS"
wait_gone "$KEYS" 10 "keyboard guide after its close box"
click_close_box "$PANEL"
wait_gone "$PANEL" 10 "settings panel after its close box"
quit_app "$MAIN"
grep -qx 'm_KeyBoardDlgFlug=0' "$CONF" || fail "the profile keeps the guide on after its close box"
grep -qx 'm_SetDlgFlug=0' "$CONF" || fail "the profile keeps the panel on after its close box"
log "the close boxes closed the guide and the panel; the profile keeps both off"

# --- 3. the score sheet closes without a question -------------------------------------

start_main
press "$MAIN" alt+c
SHEET=$(wait_window '^成績表$' 10 "score sheet") || exit 1
press "$SHEET" Escape
wait_gone "$SHEET" 10 "score sheet after Esc"
no_box 1 "Esc on the score sheet brought up a message box"
press "$MAIN" alt+c
SHEET=$(wait_window '^成績表$' 10 "score sheet") || exit 1
settled_frames "$SHEET" >/dev/null
click_close_box "$SHEET"
wait_gone "$SHEET" 10 "score sheet after its close box"
no_box 1 "the score sheet's close box brought up a message box"
log "the score sheet closed with Esc and with its close box, no question"
quit_app "$MAIN"

# --- 4. closing the name prompt ----------------------------------------------------------

sed -i 's/^m_AlwaysFlug=1$/m_AlwaysFlug=0/' "$CONF"
start_app
PROMPT=$(wait_window '^ユーザー名の設定$' 20 "name prompt") || exit 1
settled_frames "$PROMPT" >/dev/null
click_close_box "$PROMPT"
until_exit=$(deadline 10)
while app_alive; do
    [ -z "$(find_window '^”指走り！”$')" ] || fail "closing the name prompt brought up a message box"
    [ "$(now)" -lt "$until_exit" ] || fail "the program did not end after its name prompt was closed"
    sleep 0.05
done
wait "$APP_PID"
APP_STATUS=$?
APP_PID=""
[ "$APP_STATUS" -eq 0 ] || fail "closing the name prompt ended the program with status $APP_STATUS"
log "closing the name prompt ended the program quietly, status 0"
sed -i 's/^m_AlwaysFlug=0$/m_AlwaysFlug=1/' "$CONF"

# --- 5. the statistics window at several sizes and scales -------------------------------

stop_x
for setting in 1920x1080:1 1280x1024:1 800x600:1 1280x1024:1.5 1280x1024:2; do
    size=${setting%%:*}
    scale=${setting##*:}
    start_xvfb "$size"
    rm -rf "$WORK/config" "$WORK/data" # a fresh profile: the companions beside the main window
    use_own_folders
    export QT_SCALE_FACTOR=$scale
    start_main
    KEYS=$(wait_window '^キーボード$' 10 "keyboard guide") || exit 1
    PANEL=$(wait_window '^設定$' 10 "settings panel") || exit 1
    IFS='|' read -r FM FK FP <<<"$(settled_frames "$MAIN" "$KEYS" "$PANEL")"
    for w in "main window:$FM" "keyboard guide:$FK" "settings panel:$FP"; do
        inside_screen "${w%%:*} at $size, scale $scale" "${w#*:}"
    done
    import -window root "$OUT/desktop-$size-x$scale.png" 2>/dev/null
    press "$MAIN" alt+g
    STATS=$(wait_window '^e2e---統計$' 10 "statistics window") || exit 1
    inside_screen "statistics window at $size, scale $scale" "$(settled_frames "$STATS")"
    import -window root "$OUT/stats-$size-x$scale.png" 2>/dev/null
    press "$STATS" Escape
    wait_gone "$STATS" 10 "statistics window"
    quit_app "$MAIN" "at $size, scale $scale"
    log "$size at scale $scale: every window inside the screen (screenshots in $OUT)"
    unset QT_SCALE_FACTOR
    stop_x
done

log "PASS"
exit 0
