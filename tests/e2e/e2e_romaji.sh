#!/usr/bin/env bash
# End-to-end run of the romaji drill in the real program, in its own X server.
#
#   e2e_romaji.sh <pelko executable> <folder for screenshots and logs>
#
# Starts the program with "--text FILE" (a user's text of kana and a kanji line
# with its reading), starts a drill with Space and types its 100 kana with
# xdotool in several spellings of the same words, with two wrong keys, one in
# the middle of a chunk. Then it checks the log RomajiDetail.dat (one record,
# the two mistype lines naming the kana and the key, in Shift-JIS), Set.dat
# (type 5) and the profile (the text and where its next drill begins), and that
# a second start goes on with the text. Exit 77 (skipped) when Xvfb or xdotool
# is missing.
set -u

PELKO=${1:?usage: e2e_romaji.sh <pelko> <output folder>}
OUT=${2:?usage: e2e_romaji.sh <pelko> <output folder>}
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"

# --- run 1: the user's text from the command line -----------------------------------------

start_xvfb

use_own_folders

TEXT="$WORK/words.txt"
printf 'きっぷ\n漢字\tかんじ\n' >"$TEXT" # six kana: きっぷかんじ

start_app --text "$TEXT"
# The caption names the text and how far it has been drilled.
MAIN=$(wait_window 'e2e---ローマ字　タイプ---無制限---words.txt（0／6字） - Pelko$' 60 "main window of the romaji drill") || exit 1
KEYS=$(wait_window '^キーボード$' 10 "keyboard guide") || exit 1
log "main window $MAIN: $(xdotool getwindowname "$MAIN")"

# 100 cells: sixteen times きっぷかんじ, then きっぷか. Each word in turn in
# another spelling; "q" in the middle of the chunk "ka" of repeat 5 and a "-"
# before repeat 9 are the two wrong keys (cells 27 and 48).
SPELLINGS=(kippukanji kixtupukanzi kiltupukannji kippukan\'ji kiltsupukanzi)
focus "$MAIN"
xdotool key --clearmodifiers space
for i in $(seq 0 15); do
    word=${SPELLINGS[$((i % 5))]}
    [ "$i" -eq 4 ] && word=kiltsupukqanzi
    # (a "-" leading the argument would be taken for an option of xdotool)
    [ "$i" -eq 8 ] && xdotool key --clearmodifiers minus
    xdotool type --delay 15 --clearmodifiers "$word"
    [ "$i" -eq 10 ] && shot "$MAIN" "$OUT/romaji-drill.png"
done
xdotool type --delay 15 --clearmodifiers "kippuk"
shot "$MAIN" "$OUT/romaji-mid-chunk.png"
shot "$KEYS" "$OUT/romaji-keys.png"
xdotool type --delay 15 --clearmodifiers "a"
log "typed the drill"

dismiss '^”指走り！”$' 20 '"Ｆｉｎｉｓｈ！！"'
dismiss '^成績$' 10 'result dialog "成績"'
dismiss_record_box
# The drill was kept when it ended, before the boxes.
LOG_FILE="$PELKO_DATA_DIR/e2e/RomajiDetail.dat"
[ -s "$LOG_FILE" ] || fail "no log file $LOG_FILE after the drill's boxes"
shot "$MAIN" "$OUT/romaji-after-drill.png"
quit_app "$MAIN"

# --- what the program wrote -----------------------------------------------------------------

COUNT=$(record_count "$LOG_FILE")
[ "$COUNT" = "1" ] || fail "RomajiDetail.dat counts \"$COUNT\" records, expected 1"
SENTENCES=$(iconv -f CP932 -t UTF-8 "$LOG_FILE" 2>/dev/null | tr '\000-\037' '\n')
for line in '27番目の”か”の時に”Q”を押しました。' '48番目の”き”の時に”-”を押しました。'; do
    grep -qF "$line" <<<"$SENTENCES" || fail "RomajiDetail.dat lacks the line $line"
done
[ "$(grep -o '番目の' <<<"$SENTENCES" | wc -l)" -eq 2 ] || fail "RomajiDetail.dat has other mistype lines than the two: $(grep "番目の" <<<"$SENTENCES")"
grep -qx 'AK' <<<"$SENTENCES" || fail "RomajiDetail.dat lacks the missed keys \"AK\""
log "RomajiDetail.dat holds the drill with its two mistype lines"

SET_VALUES=$(set_values "$PELKO_DATA_DIR/e2e/Set.dat")
[ "$SET_VALUES" = "1 1 4 5 1 0 20" ] || fail "Set.dat holds \"$SET_VALUES\", expected \"1 1 4 5 1 0 20\""
CONF="$XDG_CONFIG_HOME/Rindel/Pelko.conf"
grep -qx "m_TextPath=$TEXT" "$CONF" || fail "the profile lost the text's path"
# 100 cells of a six-kana text: the next drill begins at its fifth kana (ん).
grep -qx 'm_TextOffset=4' "$CONF" || fail "the profile says $(grep m_TextOffset "$CONF"), expected m_TextOffset=4"
log "Set.dat and the profile are as expected"

# --- run 2: the text goes on after a restart --------------------------------------------------

start_app
# 100 kana of the six drilled: the next drill begins at the fifth, ん.
MAIN=$(wait_window 'e2e---ローマ字　タイプ---無制限---words.txt（4／6字） - Pelko$' 60 "main window after the restart") || exit 1
focus "$MAIN"
xdotool key --clearmodifiers space
# The drill begins at ん: んじ, sixteen times きっぷかんじ, then きっ (っ at the end
# as xtu). Typed without a wrong key, so the new record has no mistype line;
# a drill that began anywhere else would have some.
SECOND="nnji"
for i in $(seq 1 16); do SECOND="${SECOND}kippukanji"; done
xdotool type --delay 15 --clearmodifiers "${SECOND}kixt"
shot "$MAIN" "$OUT/romaji-second-drill.png"
xdotool type --delay 15 --clearmodifiers "u"
dismiss '^”指走り！”$' 20 '"Ｆｉｎｉｓｈ！！" of the second drill'
dismiss '^成績$' 10 'result dialog of the second drill'
dismiss_record_box
[ "$(record_count "$LOG_FILE")" = "2" ] || fail "the second drill did not reach RomajiDetail.dat"
quit_app "$MAIN"
SENTENCES=$(iconv -f CP932 -t UTF-8 "$LOG_FILE" 2>/dev/null | tr '\000-\037' '\n')
[ "$(grep -o '番目の' <<<"$SENTENCES" | wc -l)" -eq 2 ] || fail "the second drill logged mistype lines: it did not begin at ん"
grep -qF '間違いはありませんでした。' <<<"$SENTENCES" || fail "the second drill's record lacks the no-mistake line"
log "the second drill went on with the text where the first stopped"
log "romaji run done"
exit 0
