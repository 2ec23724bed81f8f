#!/usr/bin/env bash
# Keys as the user sees them, under a private Xvfb (bench/xprobe):
#   - key press (XTest) to the first XDamage report inside the main window, at a
#     392 x 400 and a 1920 x 1080 frame, median and p90 over DRILLS drills of 99
#     timed keys (the 100th ends the drill; its boxes are dismissed with
#     Return); beside it 200 keys into the bare window repainting one 32 x 32
#     cell per key;
#   - the CPU time of one 100-key drill (Space, 100 letters, the result boxes
#     dismissed) against the same keys into the bare window, PAIRS alternating
#     pairs, frame 400 x 500 for both.
#
#   DRILLS=2 PAIRS=5 bench/keys.sh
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
: >"$WORK/cpu.a"
: >"$WORK/cpu.b"
for _ in $(seq "$pairs"); do
    use_profile "$WORK/cpu.conf"
    a=$("$XPROBE" keycpu --title bare --returns 3 -- "$BARE" 2>"$WORK/err") || { cat "$WORK/err" >&2; status=1; break; }
    empty_logs
    use_profile "$WORK/cpu.conf"
    b=$("$XPROBE" keycpu --title " - Pelko" -- "$PELKO" 2>"$WORK/err") || { cat "$WORK/err" >&2; status=1; break; }
    field drill_cpu_ms "$a" >>"$WORK/cpu.a"
    field drill_cpu_ms "$b" >>"$WORK/cpu.b"
done
if [ -s "$WORK/cpu.b" ]; then
    ratios "$WORK/cpu.a" "$WORK/cpu.b" "$WORK/cpu.r"
    read -r amin amed amax < <(stats "$WORK/cpu.a")
    read -r bmin bmed bmax < <(stats "$WORK/cpu.b")
    read -r rmin rmed rmax < <(stats "$WORK/cpu.r")
    echo "CPU of a 100-key drill: pelko $bmed ms ($bmin-$bmax), bare $amed ms ($amin-$amax), ratio $rmed ($rmin-$rmax), $pairs pairs"
    row "CPU of a 100-key drill, boxes included" "$(printf '%.0f ms (%.0f-%.0f)' "$bmed" "$bmin" "$bmax")" \
        "$(printf 'bare %.0f ms' "$amed")" "$(printf '%.2f (%.2f-%.2f)' "$rmed" "$rmin" "$rmax")" "≤ 1.5"
fi
exit $status
