# Where start-up time goes, phase by phase, from uprobes (perf probe) on pelko's
# own functions and a few Qt and fontconfig entry points, recorded system-wide
# with CLOCK_MONOTONIC time stamps and lined up with xprobe's fork and MapNotify
# times. Needs root (or perf_event_paranoid -1) and linux-perf. Not run by
# ./bench.sh:
#
#   RUNS=10 bash bench/trace_startup.sh [off|on|logs]
#
# Prints the median (min, max) of each phase for the bare window, the bare
# window with the sound libraries linked, and pelko. The probes are removed at
# the end.
set -uo pipefail
. "$(dirname "$0")/xbench_lib.sh"
command -v perf >/dev/null || { echo "perf is not installed (apt-get install linux-perf)" >&2; exit 77; }
runs=${RUNS:-10}
case_=${1:-off}
SOUNDLIBS=$BUILD/bench/bare_window_soundlibs
QTW=$(readlink -f "$(ldd "$PELKO" | awk '/libQt6Widgets/ { print $3 }')")
QTG=$(readlink -f "$(ldd "$PELKO" | awk '/libQt6Gui/ { print $3 }')")
FC=$(readlink -f "$(ldd "$PELKO" | awk '/libfontconfig/ { print $3 }')")

# probe <binary> <name> <symbol> [ret]: a probe at the symbol's entry (and return).
probe() {
    local a
    a=$(nm "$1" 2>/dev/null | awk -v s="$3" '$2 ~ /[Tt]/ && $3 == s { print "0x" $1; exit }')
    [ -n "$a" ] || a=$(nm -D "$1" 2>/dev/null | awk -v s="$3" '$2 == "T" && ($3 == s || index($3, s "@") == 1) { print "0x" $1; exit }')
    [ -n "$a" ] || { echo "trace: no $3 in $1, phase $2 left out" >&2; return 0; }
    perf probe -q -x "$1" -a "pk_$2=$a" 2>/dev/null
    [ "${4:-}" = ret ] && perf probe -q -x "$1" -a "pk_$2_ret=$a%return" 2>/dev/null
    return 0
}
remove_probes() { perf probe -q -d 'probe_*:pk_*' >/dev/null 2>&1; }
trap 'remove_probes; bench_cleanup' EXIT
remove_probes

probe "$PELKO" main_p main
probe "$BARE" main_b main
probe "$SOUNDLIBS" main_s main
for p in frame:_ZN10CMainFrameC2Ev menu:_ZN10CMainFrame9buildMenuEv \
    startup:_ZN10CPelkoView7StartUpEv profload:_ZN5pelko7profile4loadEv \
    records:_ZN10CPelkoView11LoadRecordsEv midiopen:_ZN10CMidiSound4OpenEv \
    jackprobe:_ZN5pelko5sound17jackServerRunningEv; do
    probe "$PELKO" "${p%%:*}" "${p#*:}" ret
done
probe "$PELKO" paint _ZN10CPelkoView10paintEventEP11QPaintEvent
probe "$QTW" qapp _ZN12QApplicationC2ERiPPci ret
probe "$QTW" setvisible _ZN7QWidget10setVisibleEb
probe "$QTG" seticon _ZN15QGuiApplication13setWindowIconERK5QIcon ret
probe "$FC" fcinit FcInit ret

start_xvfb 1280x1024
write_profile "$WORK/off.conf" 0 0
write_profile "$WORK/on.conf" 1 1
case "$case_" in
    on) use_profile "$WORK/on.conf"; empty_logs ;;
    logs) use_profile "$WORK/off.conf"; full_logs ;;
    *) use_profile "$WORK/off.conf"; empty_logs ;;
esac

perf record -q -a -k mono -e 'probe_*:pk_*' -e sched:sched_process_exec -o "$WORK/trace.perf" >/dev/null 2>&1 &
perf_pid=$!
sleep 1.5
for i in $(seq "$runs"); do
    "$XPROBE" mapwait -- "$BARE" >"$WORK/bare.$i" 2>/dev/null
    "$XPROBE" mapwait -- "$SOUNDLIBS" >"$WORK/soundlibs.$i" 2>/dev/null
    "$XPROBE" mapwait -- "$PELKO" >"$WORK/pelko.$i" 2>/dev/null
done
kill -INT "$perf_pid"
wait "$perf_pid"
perf script -i "$WORK/trace.perf" -F pid,time,event 2>/dev/null >"$WORK/events"
for who in bare soundlibs pelko; do
    echo "== $who ($case_, $runs runs)"
    python3 "$(dirname "$0")/trace_phases.py" "$WORK/events" "$WORK/$who".*
done
