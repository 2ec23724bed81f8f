#!/usr/bin/env bash
# End-to-end run of the kana drill typed through the X server's Japanese kana
# layout, as a JIS kana keyboard in direct input types.
#
#   e2e_kana.sh <pelko executable> <folder for screenshots and logs>
#
# With `setxkbmap jp -variant kana` the drill's keys are pressed with xdotool
# as the layout's own kana keys (the X server reports them as full-width
# katakana), and as the half-width katakana, full-width katakana and hiragana
# an input method may hand over for the same keys. The drill asks for the key
# that carries each kana: every one of the 100 kana must reach it as its key,
# so the history's keystrokes list those keys in order and count as hits
# exactly the cells they match.
# Exit 77 (skipped) when Xvfb, xdotool or setxkbmap is missing.
set -u

PELKO=${1:?usage: e2e_kana.sh <pelko> <output folder>}
OUT=${2:?usage: e2e_kana.sh <pelko> <output folder>}
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"

require "x11-xkb-utils x11-xserver-utils sqlite3" setxkbmap xmodmap sqlite3

start_display
setxkbmap -layout jp -variant kana || fail "setxkbmap cannot set the kana layout"
log "X keyboard: $(setxkbmap -query | tr '\n' ' ')"
use_own_folders
sed -i 's/^m_TypeFlug=1$/m_TypeFlug=3/' "$XDG_CONFIG_HOME/Rindel/Pelko.conf" # かな　タイプ

# The text forms get keys of their own before the program starts (xdotool
# would map each one on the fly, racing the program's reading of the new map).
HALF=(ｱ ｶ ｻ ﾀ ﾅ ﾊ ﾏ ﾗ ﾝ ﾇ)
KEYOF=(3 t x q u f j o y 1) # the JIS keys that carry them
FULL=(ア カ サ タ ナ ハ マ ラ ン ヌ)
HIRA=(あ か さ た な は ま ら ん ぬ)
keysym_of() { printf 'U%04X' "'$1"; }
code=210 # past 203-207, which the keymap keeps as modifiers
for c in "${HALF[@]}" "${FULL[@]}" "${HIRA[@]}"; do
    xmodmap -e "keycode $code = $(keysym_of "$c")" || fail "xmodmap cannot map keycode $code"
    code=$((code + 1))
done
# The window manager comes once the keyboard map is final.
start_wm

start_app
MAIN=$(wait_window 'e2e---かな.* - Pelko$' 60 "main window of the kana drill") || exit 1
focus "$MAIN"
xdotool key --clearmodifiers space

# Four ways of the same keys, in turn: the layout's key (keysym kana_A, which
# Qt reports as full-width ア), and half-width, full-width and hiragana text.
KEYSYMS=(kana_A kana_KA kana_SA kana_TA kana_NA kana_HA kana_MA kana_RA kana_N kana_NU)
EXPECTED=""
for i in $(seq 0 99); do
    k=$((i % 10))
    case $((i / 10 % 4)) in
        0) xdotool key --clearmodifiers "${KEYSYMS[$k]}" ;;
        1) xdotool key --clearmodifiers "$(keysym_of "${HALF[$k]}")" ;;
        2) xdotool key --clearmodifiers "$(keysym_of "${FULL[$k]}")" ;;
        3) xdotool key --clearmodifiers "$(keysym_of "${HIRA[$k]}")" ;;
    esac
    EXPECTED="$EXPECTED${KEYOF[$k]}"
    sleep 0.02
done
log "typed 100 keys: layout keys, half-width, full-width and hiragana"
shot "$MAIN" "$OUT/kana-drill-typed.png"

dismiss '^”指走り！”$' 20 '"Ｆｉｎｉｓｈ！！"'
RESULT=$(wait_window '^成績$' 10 'result dialog "成績"') || exit 1
shot "$RESULT" "$OUT/kana-result.png"
press "$RESULT" Return
wait_gone "$RESULT" 10 "result dialog"
# A first drill with a hit sets a new best: its box follows the result.
dismiss_record_box

HISTORY="$PELKO_DATA_DIR/e2e/history.sqlite"
drills_in_history() { [ "$(sqlite3 "$HISTORY" 'SELECT count(*) FROM drills' 2>/dev/null)" = "$1" ]; }
wait_until 15 "drill in the history" drills_in_history 1
TYPED=$(sqlite3 "$HISTORY" "SELECT group_concat(typed, '') FROM (SELECT typed FROM keystrokes ORDER BY position)")
[ "$TYPED" = "$EXPECTED" ] || fail "the drill took \"$TYPED\", typed was \"$EXPECTED\""
read -r HITS MATCHED N <<<"$(sqlite3 -separator ' ' "$HISTORY" \
    "SELECT (SELECT hits FROM drills), sum(asked = typed), count(*) FROM keystrokes")"
[ "$N" = 100 ] && [ "$HITS" = "$MATCHED" ] \
    || fail "$N keystrokes, the drill counts $HITS hits, $MATCHED keys match their cells"
log "all 100 kana reached the drill as their keys; $HITS hits, each a matching cell"

# Back to the letters, so that Alt+X is the menu's 終了 again; the program reads
# the new keyboard map a moment later, so the keys are pressed again until it ends.
setxkbmap -layout us
for try in 1 2 3 4 5; do
    app_alive || break
    press "$MAIN" alt+x
    sleep 1
done
wait_exit 15
[ "$APP_STATUS" -eq 0 ] || fail "the program exited with status $APP_STATUS"
log "PASS"
exit 0
