#!/usr/bin/env bash
# End-to-end run of the romaji course in the real program, in its own X server.
#
#   e2e_course.sh <pelko executable> <course_keys helper> <folder for screenshots and logs>
#
# The clock is held still (libfaketime), so the drill a stage draws is known:
# course_keys prints the keys that type it. Run 1 chooses stage 1 from the menu
# コース, types its drill and passes it; run 2 (a restart) chooses stage 2, which
# only the pass unlocked, and types its drill; the history then holds one drill
# of each stage. The history is exported and imported for a second user, whose
# run chooses stage 2 as well. Exit 77 (skipped) when Xvfb, xdotool or
# libfaketime is missing.
set -u

PELKO=${1:?usage: e2e_course.sh <pelko> <course_keys> <output folder>}
KEYS_OF=${2:?usage: e2e_course.sh <pelko> <course_keys> <output folder>}
OUT=${3:?usage: e2e_course.sh <pelko> <course_keys> <output folder>}
# shellcheck source=e2e_lib.sh
. "$(dirname "$0")/e2e_lib.sh"

FAKETIME_LIB=$(dpkg -L libfaketime 2>/dev/null | grep '/libfaketime\.so\.1$' | head -n 1)
if [ -z "$FAKETIME_LIB" ] || [ ! -r "$FAKETIME_LIB" ]; then
    echo "SKIP: libfaketime is not installed (apt-get install faketime)"
    exit 77
fi

# start_at <time> [args...]: the program with its calendar clock held at <time>
# (timers and the keystroke clock keep running). A sanitizer build takes the
# preloaded library after its own runtime.
start_at() {
    local at=$1
    shift
    SEED=$(date -u -d "$at" +%s)
    FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME="$(date -u -d "$at" '+%Y-%m-%d %H:%M:%S')" TZ=UTC \
        FAKETIME_NO_CACHE=1 LD_PRELOAD="$FAKETIME_LIB" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" start_app "$@"
}

# choose_stage <main window> <n>: コース（&L） → ステージn.
choose_stage() {
    focus "$1"
    xdotool key --clearmodifiers alt+l
    sleep 0.3
    xdotool key --clearmodifiers "$2"
    sleep 0.3
}

# drill_stage <main window> <stage> <shot name>: Space, then the stage's drill
# typed key by key; the boxes of the end dismissed, the course's verdict read.
drill_stage() {
    local keys
    keys=$("$KEYS_OF" "$2" "$SEED") || fail "course_keys cannot draw stage $2"
    focus "$1"
    xdotool key --clearmodifiers space
    xdotool type --delay 12 --clearmodifiers "${keys:0:40}"
    shot "$1" "$OUT/$3.png"
    xdotool type --delay 12 --clearmodifiers "${keys:40}"
    dismiss '^”指走り！”$' 20 '"Ｆｉｎｉｓｈ！！"'
    dismiss '^成績$' 10 'result dialog "成績"'
    VERDICT=$(wait_window '^コース$' 10 "the course's verdict") || exit 1
    shot "$VERDICT" "$OUT/$3-verdict.png"
    press "$VERDICT" Return
    wait_gone "$VERDICT" 10 "the course's verdict"
}

# stages_in <json>: the course stages of the drills in a history export.
stages_in() { grep -o '"courseStage": [0-9]*' "$1" | awk '{print $2}' | tr '\n' ' '; }

# end_and_check <user> <json> <stages expected>: Alt+X, then the user's history
# exported and its course stages compared.
end_and_check() {
    quit_app "$MAIN"
    "$PELKO" --export-history "$2" --user "$1" >>"$WORK/pelko.log" 2>&1 || fail "export of $1's history failed"
    [ "$(stages_in "$2")" = "$3" ] || fail "$1's history holds course stages \"$(stages_in "$2")\", expected \"$3\""
}

start_xvfb
use_own_folders

# --- run 1: stage 1, passed ---------------------------------------------------------------
# The time level of the profile is 練習 (no limit): typing at xdotool's pace is far above 1 key/s.
start_at "2026-12-20 10:00:00"
MAIN=$(wait_window 'e2e---.*Pelko$' 60 "main window") || exit 1
GUIDE=$(wait_window '^キーボード$' 10 "keyboard guide") || exit 1
shot "$MAIN" "$OUT/course-welcome.png"
choose_stage "$MAIN" 1
shot "$GUIDE" "$OUT/course-stage1-new-keys.png"
drill_stage "$MAIN" 1 course-stage1
end_and_check e2e "$WORK/run1.json" "1 "
log "stage 1 passed and kept in the history"

# --- run 2: after a restart, stage 2 is open ------------------------------------------------
start_at "2026-12-20 10:05:00"
MAIN=$(wait_window 'e2e---.*Pelko$' 60 "main window after the restart") || exit 1
choose_stage "$MAIN" 2
drill_stage "$MAIN" 2 course-stage2
end_and_check e2e "$WORK/run2.json" "1 2 "
log "stage 2 was open after the restart"

# --- run 3: the history exported and imported for another user ------------------------------
mkdir -p "$PELKO_DATA_DIR/e2f"
"$PELKO" --import-history "$WORK/run1.json" --user e2f >>"$WORK/pelko.log" 2>&1 || fail "import for e2f failed"
sed -i 's/^m_UserNameStr=e2e$/m_UserNameStr=e2f/' "$XDG_CONFIG_HOME/Rindel/Pelko.conf"
start_at "2026-12-20 10:10:00"
MAIN=$(wait_window 'e2f---.*Pelko$' 60 "main window of the second user") || exit 1
choose_stage "$MAIN" 2
drill_stage "$MAIN" 2 course-imported-stage2
end_and_check e2f "$WORK/run3.json" "1 2 "
log "the unlock came along with the imported history"

# --- and a stage still locked cannot be chosen ----------------------------------------------
start_at "2026-12-20 10:15:00"
MAIN=$(wait_window 'e2f---.*Pelko$' 60 "main window of the second user again") || exit 1
choose_stage "$MAIN" 4
xdotool key --clearmodifiers Escape Escape
grep -q 'm_CourseStage=4' "$XDG_CONFIG_HOME/Rindel/Pelko.conf" && fail "stage 4 was chosen while locked"
quit_app "$MAIN"
grep -q 'm_CourseStage=4' "$XDG_CONFIG_HOME/Rindel/Pelko.conf" && fail "stage 4 was chosen while locked"
log "course run done"
exit 0
