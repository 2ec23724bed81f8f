# Sourced by bench/startup.sh and bench/keys.sh: a private Xvfb, temporary
# folders under $TMPDIR, prepared profiles, statistics and the result rows.
#
# Result rows go to stdout as
#   ROW|figure|value|comparison|ratio|target
# which ./bench.sh gathers into its table.

bench_here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${PELKO_BENCH_BUILD:-$bench_here/build-bench}
XPROBE=$BUILD/bench/xprobe
BARE=$BUILD/bench/bare_window
PELKO=$BUILD/pelko
MAKE_LOGS=$BUILD/bench/make_logs

for f in "$XPROBE" "$BARE" "$PELKO" "$MAKE_LOGS"; do
    [ -x "$f" ] || { echo "missing $f (build with -DPELKO_BUILD_BENCH=ON; xprobe needs libx11-dev libxdamage-dev libxtst-dev)" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 77; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pelko-xbench.XXXXXX")
XVFB_PID=""
bench_cleanup() {
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    rm -rf "$WORK"
}
trap bench_cleanup EXIT
trap 'exit 130' INT TERM

# start_xvfb WxH: a display of its own, no window manager.
start_xvfb() {
    local fifo="$WORK/displayfd" number=""
    mkfifo "$fifo"
    Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${1}x24" 3>"$fifo" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    read -r -t 20 number <"$fifo" || true
    [ -n "$number" ] || { cat "$WORK/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$number"
}

export LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR
export XDG_RUNTIME_DIR="$WORK/runtime" XDG_CONFIG_HOME="$WORK/config" PELKO_DATA_DIR="$WORK/data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/Rindel" "$PELKO_DATA_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
CONF="$XDG_CONFIG_HOME/Rindel/Pelko.conf"
USER_DIR="$PELKO_DATA_DIR/bench"

# write_profile <file> <guide 0|1> <panel 0|1> [<width> <height>]: user "bench",
# never asked for a name, no time limit, melody on (the first-run value);
# with a size, the main frame at (0, 0) of that size.
# QSettings writes non-ASCII group names as %UXXXX escapes:
#   フラッグ = %U30D5%U30E9%U30C3%U30B0, ユーザー名 = %U30E6%U30FC%U30B6%U30FC%U540D,
#   ウィンドウ位置(メイン) = %U30A6%U30A3%U30F3%U30C9%U30A6%U4F4D%U7F6E%28%U30E1%U30A4%U30F3%29
write_profile() {
    {
        if [ -n "${4:-}" ]; then
            printf '[%s]\nbottom=%d\nleft=0\nright=%d\ntop=0\n\n' \
                '%U30A6%U30A3%U30F3%U30C9%U30A6%U4F4D%U7F6E%28%U30E1%U30A4%U30F3%29' "$5" "$4"
        fi
        printf '[%s]\nm_AlwaysFlug=1\nm_BGMFlug=1\nm_KeyBoardDlgFlug=%d\nm_SetDlgFlug=%d\nm_TimeFlug=4\nm_TypeFlug=1\n\n' \
            '%U30D5%U30E9%U30C3%U30B0' "$2" "$3"
        printf '[%s]\nm_UserNameStr=bench\n' '%U30E6%U30FC%U30B6%U30FC%U540D'
    } >"$1"
}

# use_profile <file>: the program starts from exactly this profile.
use_profile() { cp "$1" "$CONF"; }

# empty_logs / full_logs: the user folder without logs, or with the four at their largest.
empty_logs() { rm -rf "$USER_DIR"; mkdir -p "$USER_DIR"; }
full_logs() { empty_logs; "$MAKE_LOGS" "$USER_DIR"; }

. "$bench_here/bench/bench_rows.sh"
