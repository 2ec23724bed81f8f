# Shared by the end-to-end runs (sourced after PELKO and OUT are set): the X
# server, the profile, starting the program and waiting for its windows, with
# every wait polling against a deadline and giving up when the program died.
export LC_ALL=C.UTF-8

# require <packages> <tools...>: skips the run (exit 77) when a tool is missing.
require() {
    local packages=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "SKIP: $tool is not installed (apt-get install $packages)"
            exit 77
        fi
    done
}
require "xvfb xdotool" Xvfb xdotool

mkdir -p "$OUT"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pelko-e2e.XXXXXX")
XVFB_PID=""
WM_PID=""
APP_PID=""

cleanup() {
    stop_x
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
        stall_report
    } >&2
    exit 1
}

# stall_report: what a wait that saw nothing come needs to be understood: the
# screen's windows (shown or not, with their process ids), the window
# manager's and X server's output, and where each thread of the program is.
stall_report() {
    local w
    if [ -n "${DISPLAY:-}" ] && command -v xwininfo >/dev/null; then
        echo "e2e: windows on $DISPLAY:"
        xwininfo -root -tree 2>&1 | sed 's/^/  | /'
    fi
    if [ -n "$APP_PID" ] && [ -n "${DISPLAY:-}" ]; then
        echo "e2e: windows of process $APP_PID, shown or not:"
        for w in $(xdotool search --all --pid "$APP_PID" --name '' 2>/dev/null); do
            echo "  window $w: $(xdotool getwindowname "$w" 2>/dev/null)" \
                "($(xwininfo -id "$w" 2>/dev/null | awk -F': *' '/Map State/ { print $2 }'))"
        done
    fi
    if [ -n "$WM_PID" ]; then
        echo "e2e: window manager (process $WM_PID):" \
            "$(sed -n 's/^State:[[:space:]]*//p' "/proc/$WM_PID/status" 2>/dev/null || echo gone)"
    fi
    [ ! -s "$WORK/wm.log" ] || { echo "e2e: window manager output:"; sed 's/^/  | /' "$WORK/wm.log"; }
    [ ! -s "$WORK/xvfb.log" ] || { echo "e2e: X server output:"; sed 's/^/  | /' "$WORK/xvfb.log"; }
    if app_alive; then
        echo "e2e: the program (process $APP_PID) is running:"
        sed -n 's/^\(State\|Threads\):/  \1:/p' "/proc/$APP_PID/status" 2>/dev/null
        if command -v gdb >/dev/null; then
            echo "e2e: its threads:"
            timeout 60 gdb -p "$APP_PID" -batch -nx -ex 'thread apply all bt' 2>&1 \
                | grep -E '^(Thread|#)' | sed 's/^/  | /'
        else
            echo "e2e: (gdb is not installed: no thread stacks)"
        fi
    fi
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

# press <window id> <keys...>: focus the window and send the keys to it.
press() {
    local w=$1
    shift
    focus "$w"
    xdotool key --clearmodifiers "$@"
}

# focus <window id>: with a window manager the window is activated through it
# (it raises the window too); without one it is given the focus directly.
focus() {
    if [ -n "$WM_PID" ]; then
        xdotool windowactivate --sync "$1" 2>/dev/null || fail "cannot activate window $1"
    else
        xdotool windowfocus --sync "$1" 2>/dev/null || fail "cannot focus window $1"
    fi
}

# dismiss <name regex> <seconds> <what>: wait for a box, press Return, wait until it closed.
dismiss() {
    local w
    w=$(wait_window "$1" "$2" "$3") || exit 1
    log "dismissing $3"
    press "$w" Return
    wait_gone "$w" 10 "$3"
}

# dismiss_record_box: the new-record box "最高記録を更新しました", when it comes
# within 3 s (it follows the result dialog at once); sets RECORD_BOX to yes or no.
dismiss_record_box() {
    local until box
    RECORD_BOX=no
    until=$(deadline 3)
    while [ "$(now)" -lt "$until" ]; do
        box=$(find_window '^指走り！$')
        if [ -n "$box" ]; then
            log 'dismissing "最高記録を更新しました"'
            press "$box" Return
            wait_gone "$box" 10 "new-record box"
            RECORD_BOX=yes
            return 0
        fi
        app_alive || fail "the program ended after the result dialog"
        sleep 0.05
    done
}

# wait_until <seconds> <what> <command...>: polls the command until it succeeds;
# fails when the program ends first or the time runs out.
wait_until() {
    local until seconds=$1 what=$2
    shift 2
    until=$(deadline "$seconds")
    until "$@"; do
        [ -z "$APP_PID" ] || app_alive || fail "the program ended while waiting for $what"
        [ "$(now)" -lt "$until" ] || fail "no $what within $seconds s"
        sleep 0.05
    done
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

# start_xvfb [WxH]: the screen is 1280x1024 unless given; a window manager
# (openbox) runs on it when installed, as on a desktop: windows get frames,
# title bars and close boxes, and are placed by it. E2E_NO_WM=1 runs without one.
start_xvfb() {
    start_display "$@"
    start_wm
}

# start_display [WxH]: the X server alone. A run that changes the keyboard map
# does so before start_wm: openbox sets up its key bindings again after every
# change of the map, one change at a time (for seconds after a few dozen), and
# keys typed meanwhile can be lost on their way to the program.
start_display() {
    local fifo="$WORK/displayfd" until size=${1:-1280x1024}
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" 3>"$fifo" \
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
    log "Xvfb on $DISPLAY ($size)"
}

# The window manager, when there is one to run. openbox sets its check window
# on the root window early in its start, well before it handles requests, and
# a window mapped in between can stay unmapped: its request waits in openbox's
# own queue, which openbox only looks at again when more comes in from the X
# server, and on an idle screen nothing does. So openbox counts as up once its
# event loop has answered: the desktop names it keeps on the root window,
# removed, are put back. Each look sets a property of ours on the root window,
# which wakes an openbox that holds the removal in its queue and sleeps.
start_wm() {
    [ -z "${E2E_NO_WM:-}" ] || return 0
    command -v openbox >/dev/null 2>&1 || { log "no window manager (apt-get install openbox)"; return 0; }
    openbox --sm-disable >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    wait_until 20 "check window of openbox" wm_has _NET_SUPPORTING_WM_CHECK
    wait_until 20 "desktop names of openbox" wm_has _NET_DESKTOP_NAMES
    xprop -root -remove _NET_DESKTOP_NAMES
    wait_until 20 "answer from openbox" wm_answered
    xprop -root -remove _E2E_WAKE
    log "openbox is the window manager"
}

# wm_has <property>: the root window has it; fails at once when openbox ended.
wm_has() {
    kill -0 "$WM_PID" 2>/dev/null || { cat "$WORK/wm.log" >&2; fail "openbox did not start"; }
    xprop -root "$1" 2>/dev/null | grep -q -e '=' -e 'window id'
}

# wm_answered: openbox has put its desktop names back; woken first.
wm_answered() {
    xprop -root -f _E2E_WAKE 32c -set _E2E_WAKE 1 2>/dev/null
    wm_has _NET_DESKTOP_NAMES
}

# frame_of <window id>: "x y w h" of the window with its frame (title bar and
# borders) as the window manager draws it, from _NET_FRAME_EXTENTS. (xwininfo:
# xdotool adds the offset inside the frame twice.)
frame_of() {
    local x y w h l r t b
    read -r x y w h <<<"$(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
        /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')"
    read -r l r t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ,)"
    l=${l:-0} r=${r:-0} t=${t:-0} b=${b:-0}
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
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

# A profile, data folder and runtime folder of the run's own, the prepared
# profile in place, and no Qt settings from outside.
use_own_folders() {
    export XDG_CONFIG_HOME="$WORK/config"
    export PELKO_DATA_DIR="$WORK/data"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    mkdir -p "$XDG_CONFIG_HOME" "$PELKO_DATA_DIR" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM QT_SCALE_FACTOR
    write_profile "$XDG_CONFIG_HOME"
}

start_app() {
    "$PELKO" "$@" >>"$WORK/pelko.log" 2>&1 &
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

# click_close_box <window id>: a mouse click on the close box that openbox
# draws at the right end of the window's title bar.
click_close_box() {
    local x y w h
    read -r x y w h <<<"$(frame_of "$1")"
    xdotool mousemove --sync $((x + w - 12)) $((y + 10)) click 1
}

# stop_x: ends the program, the window manager and the X server, so that
# start_xvfb can start another screen.
stop_x() {
    local p
    for p in "$APP_PID" "$WM_PID" "$XVFB_PID"; do
        if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then
            kill "$p" 2>/dev/null
            wait "$p" 2>/dev/null
        fi
    done
    APP_PID="" WM_PID="" XVFB_PID=""
}

# outer_size_of <window id>: "width height" with the frame
outer_size_of() { frame_of "$1" | awk '{ print $3, $4 }'; }

# size_of <window id>: "width height"
size_of() {
    xdotool getwindowgeometry "$1" | awk '/Geometry:/ { split($2, s, "x"); print s[1], s[2] }'
}

# quit_app <main window> [where]: "終了(&X)" (Alt+X); the program must end with status 0.
quit_app() {
    press "$1" alt+x
    wait_exit 15
    [ "$APP_STATUS" -eq 0 ] || fail "the program exited with status $APP_STATUS${2:+ $2}"
}

# letters <n>: n letters to type into a drill (no space, which would start another).
letters() {
    local s=""
    while [ ${#s} -lt "$1" ]; do s="${s}qwertyuiopasdfghjklzxcvbnm"; done
    echo "${s:0:$1}"
}

# --- what the program wrote -------------------------------------------------------------

# record_count <log file>: the count of records a log file starts with.
record_count() { od -An -t d4 -N 4 --endian=little "$1" | xargs; }

# set_values <Set.dat>: its numbers, space-separated.
set_values() { od -An -t d4 -v --endian=little "$1" | xargs; }
