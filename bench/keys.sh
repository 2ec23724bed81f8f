#!/usr/bin/env bash
# Keys as the user sees them, under a private Xvfb (bench/xprobe):
#   - key press (XTest) to the first XDamage report inside the main window, at a
#     392 x 400 and a 1920 x 1080 frame, median and p90 over DRILLS drills of 99
#     timed keys (the 100th ends the drill; its boxes are dismissed with
#     Return); beside it 200 keys into the bare window repainting one 32 x 32
#     cell per key;
#   - the CPU time of 100-key drills (Space, 100 letters, the result boxes
#     dismissed) against the same keys into the bare window and against the bare
#     window doing the same visible work, PAIRS alternating runs of DRILLS_CPU
#     drills each, frame 400 x 500 for all.
#
#   DRILLS=2 PAIRS=5 DRILLS_CPU=3 bench/keys.sh
set -uo pipefail
. "$(dirname "$0")/xbench_lib.sh"

drills=${DRILLS:-2}
pairs=${PAIRS:-5}
start_xvfb 1920x1080
empty_logs

status=0
# The bare window's floor for a key on screen (one small cell per key).
fmed=""
if floor=$(BARE_WINDOW_PAINT_KEYS=1 "$XPROBE" keydamage --title bare --plain 200 -- "$BARE" 2>"$WORK/err"); then
    fmed=$(field key_median_ms "$floor")
    echo "bare window, one 32 x 32 cell per key: median $fmed ms, p90 $(field key_p90_ms "$floor") ms"
    row "key → pixels, bare window (one 32 x 32 cell)" "$(printf '%.2f ms (p90 %.2f)' "$fmed" "$(field key_p90_ms "$floor")")" - - "(the floor)"
else
    echo "keys: bare window failed: $(cat "$WORK/err")" >&2
    status=1
fi

for size in 392x400 1920x1080; do
    w=${size%x*} h=${size#*x}
    write_profile "$WORK/p.conf" 0 0 "$w" "$h"
    use_profile "$WORK/p.conf"
    empty_logs
    o=$("$XPROBE" keydamage --title " - Pelko" --drills "$drills" -- "$PELKO" 2>"$WORK/err") || {
        echo "keys: pelko at $size failed: $(cat "$WORK/err")" >&2
        status=1
        continue
    }
    med=$(field key_median_ms "$o") p90=$(field key_p90_ms "$o") px=$(field key_pixels_median "$o")
    echo "key → pixels at $size ($(field window "$o")): median $med ms, p90 $p90 ms over $(field keys "$o") keys, $px px damaged per key (median)"
    cmp=- ratio=-
    [ -n "$fmed" ] && cmp=$(printf 'bare, one cell: %.2f ms' "$fmed") ratio=$(echo "$med / $fmed" | bc -l | xargs printf '%.2f')
    row "key → pixels on screen, $size" "$(printf '%.2f ms (p90 %.2f), %s px/key' "$med" "$p90" "$px")" "$cmp" "$ratio" \
        "$([ "$w" -ge 1920 ] && echo '≤ 1.5 ms' || echo '≤ 0.8 ms')"
done

write_profile "$WORK/cpu.conf" 0 0
# Three in turn, pair by pair: the bare window taking the keys (the toolkit's cost
# of taking keys), the bare window doing a drill's visible work the plainest Qt
# way (two cells a key, three message boxes; the toolkit's floor for what the
# user sees), and the program. Each run types DRILLS_CPU drills: the first pays
# what a process does once, the later ones show a drill alone.
cpu_drills=${DRILLS_CPU:-3}
for f in bare floor pelko bare.later floor.later pelko.later; do : >"$WORK/cpu.$f"; done
for _ in $(seq "$pairs"); do
    use_profile "$WORK/cpu.conf"
    a=$("$XPROBE" keycpu --title bare --returns 3 --drills "$cpu_drills" -- "$BARE" 2>"$WORK/err") || { cat "$WORK/err" >&2; status=1; break; }
    use_profile "$WORK/cpu.conf"
    f=$(BARE_WINDOW_DRILL=1 "$XPROBE" keycpu --title bare --drills "$cpu_drills" -- "$BARE" 2>"$WORK/err") || { cat "$WORK/err" >&2; status=1; break; }
    empty_logs
    use_profile "$WORK/cpu.conf"
    b=$("$XPROBE" keycpu --title " - Pelko" --drills "$cpu_drills" -- "$PELKO" 2>"$WORK/err") || { cat "$WORK/err" >&2; status=1; break; }
    for k in bare:a floor:f pelko:b; do
        v=${k#*:}
        field drill_cpu_ms "${!v}" >>"$WORK/cpu.${k%%:*}"
        field later_drill_cpu_ms "${!v}" >>"$WORK/cpu.${k%%:*}.later"
    done
done
# cpu_row <figure> <program file> <comparison file> <comparison name> <target>
cpu_row() {
    [ -s "$WORK/cpu.$2" ] && [ -s "$WORK/cpu.$3" ] || return 0
    ratios "$WORK/cpu.$3" "$WORK/cpu.$2" "$WORK/cpu.r"
    read -r bmin bmed bmax < <(stats "$WORK/cpu.$2")
    read -r _ amed _ < <(stats "$WORK/cpu.$3")
    read -r rmin rmed rmax < <(stats "$WORK/cpu.r")
    echo "$1: pelko $bmed ms ($bmin-$bmax), $4 $amed ms, ratio $rmed ($rmin-$rmax), $pairs runs"
    row "$1" "$(printf '%.0f ms (%.0f-%.0f)' "$bmed" "$bmin" "$bmax")" \
        "$(printf '%s %.0f ms' "$4" "$amed")" "$(printf '%.2f (%.2f-%.2f)' "$rmed" "$rmin" "$rmax")" "$5"
}
cpu_row "CPU of the first 100-key drill, boxes included" pelko bare "bare, keys only" "≤ 1.5"
cpu_row "CPU of a later 100-key drill, boxes included" pelko.later bare.later "bare, keys only" "≤ 1.5"
cpu_row "CPU of the first drill against the same visible work in bare Qt" pelko floor "bare, two cells a key and three boxes" "(the floor)"
cpu_row "CPU of a later drill against the same visible work in bare Qt" pelko.later floor.later "bare, two cells a key and three boxes" "(the floor)"
exit $status
