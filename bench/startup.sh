#!/usr/bin/env bash
# Start-up of pelko against a bare Qt window with a menu bar, as the user sees
# it: fork to the X MapNotify of the first top-level window (bench/xprobe), and
# the resident memory 2 s after that. Runs alternate (bare, pelko, bare, pelko,
# ...) so that a change of machine load reaches both sides; each ratio is taken
# pair by pair and shown as median (min-max).
#
# Cases, each with its profile written out here:
#   off   guide and panel off                  vs the bare window
#   on    guide and panel on (first-run value) vs the bare window
#   logs  four full logs (1000 x 100 mistypes) vs the same profile, no logs
#
#   RUNS=15 bench/startup.sh [off] [on] [logs]
set -uo pipefail
. "$(dirname "$0")/xbench_lib.sh"

runs=${RUNS:-15}
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(off on logs)

start_xvfb 1280x1024
write_profile "$WORK/off.conf" 0 0
write_profile "$WORK/on.conf" 1 1

# one <out prefix> <profile> <logs: empty|full> <rss ms or -1> <program> [--title T]
one() {
    local out=$1 prof=$2 logs=$3 rss=$4 prog=$5
    shift 5
    use_profile "$prof"
    "${logs}_logs"
    local args=("$@")
    [ "$rss" -ge 0 ] && args+=(--rss-after "$rss")
    local o
    o=$("$XPROBE" mapwait "${args[@]}" -- "$prog" 2>"$WORK/err") || {
        echo "startup: run failed: $(cat "$WORK/err")" >&2
        return 1
    }
    field map_ms "$o" >>"$out.map"
    field first_paint_ms "$o" >>"$out.paint"
    [ "$rss" -ge 0 ] && echo "scale=3; $(field rss_kb "$o") / 1024" | bc >>"$out.rss"
    return 0
}

pelko_run() { one "$1" "$2" "$3" "$4" "$PELKO" --title " - Pelko"; }
bare_run() { one "$1" "$2" empty "$3" "$BARE" --title bare; }

# pairs <case>: fills $WORK/<case>.a.* and $WORK/<case>.b.*
pairs() {
    local c=$1 i
    for i in $(seq 0 "$runs"); do
        local a="$WORK/$c.a" b="$WORK/$c.b"
        # Run 0 warms the caches and is thrown away.
        [ "$i" -eq 0 ] && { a="$WORK/warm.a"; b="$WORK/warm.b"; }
        case "$c" in
            off | on)
                bare_run "$a" "$WORK/$c.conf" 2000 || return 1
                pelko_run "$b" "$WORK/$c.conf" empty 2000 || return 1
                ;;
            logs)
                pelko_run "$a" "$WORK/off.conf" empty -1 || return 1
                pelko_run "$b" "$WORK/off.conf" full -1 || return 1
                ;;
        esac
    done
}

# report <case> <kind: map|paint|rss> <figure> <comparison name> <target> <unit>
report() {
    local c=$1 k=$2 a="$WORK/$1.a.$2" b="$WORK/$1.b.$2"
    [ -s "$a" ] && [ -s "$b" ] || return 0
    ratios "$a" "$b" "$WORK/$c.r.$k"
    read -r amin amed amax < <(stats "$a")
    read -r bmin bmed bmax < <(stats "$b")
    read -r rmin rmed rmax < <(stats "$WORK/$c.r.$k")
    printf '%-52s %8.1f %s (%.1f-%.1f)   %s %.1f (%.1f-%.1f)   ratio %.2f (%.2f-%.2f), %d pairs\n' \
        "$3" "$bmed" "$6" "$bmin" "$bmax" "$4" "$amed" "$amin" "$amax" "$rmed" "$rmin" "$rmax" "$runs"
    row "$3" "$(printf '%.1f %s (%.1f-%.1f)' "$bmed" "$6" "$bmin" "$bmax")" \
        "$(printf '%s %.1f %s' "$4" "$amed" "$6")" \
        "$(printf '%.2f (%.2f-%.2f)' "$rmed" "$rmin" "$rmax")" "$5"
}

status=0
for c in "${cases[@]}"; do
    pairs "$c" || { status=1; continue; }
    case "$c" in
        off)
            report off map "start → mapped window, companions off" bare "≤ 1.15" ms
            report off paint "start → first paint, companions off" bare "-" ms
            report off rss "resident memory 2 s after map, companions off" bare "≤ 1.15" MiB
            ;;
        on)
            report on map "start → mapped window, guide and panel on" bare "≤ 1.25" ms
            report on paint "start → first paint, guide and panel on" bare "-" ms
            report on rss "resident memory 2 s after map, guide and panel on" bare "≤ 1.2" MiB
            ;;
        logs)
            report logs map "start → mapped window, four full logs" "empty logs" "≤ 1.05" ms
            ;;
    esac
done
exit $status
