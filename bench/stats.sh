#!/usr/bin/env bash
# The statistics window (統計) over histories of one type made through the
# program's own import, against an empty history: the command to the figures
# painted, the peak and the held memory above what the program had before, the
# type and period switches, the weak-key figures a weak drill is drawn from, and
# the upgrade of each history from older schemas.
# Each open is a fresh process (bench/stats_probe); the sizes take turns, RUNS
# times. The histories are kept in build-bench/bench-histories for later runs.
#
#   STATS_RUNS=5 SIZES="1000 20000 100000" bench/stats.sh
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/bench/bench_rows.sh"
BUILD=${PELKO_BENCH_BUILD:-$here/build-bench}
PROBE=$BUILD/bench/stats_probe
[ -x "$PROBE" ] || { echo "missing $PROBE (build with -DPELKO_BUILD_BENCH=ON)" >&2; exit 1; }
runs=${STATS_RUNS:-5}
read -r -a sizes <<<"${SIZES:-1000 20000 100000}"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/pelko-stats.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
trap 'exit 130' INT TERM
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$WORK/config"
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$WORK/runtime}
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export PELKO_DATA_DIR="$BUILD/bench-histories"

# A history is made again when the way it is made changed.
version="$(sha1sum "$here/bench/stats_probe.cpp" | cut -c1-12)"
for n in 0 "${sizes[@]}"; do
    dir="$PELKO_DATA_DIR/h$n"
    if [ "$(cat "$dir/.made" 2>/dev/null)" != "$version" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        if [ "$n" -gt 0 ]; then
            echo "making a history of $n drills through the import command"
            "$PROBE" make "h$n" "$n" || { echo "stats: making the history of $n drills failed" >&2; exit 1; }
        fi
        echo "$version" >"$dir/.made"
    fi
done

keys=(open_ms open_peak_mib open_held_mib type_first_ms type_seen_ms period_first_ms period_seen_ms weak_ms)
for r in $(seq 0 "$runs"); do
    for n in 0 "${sizes[@]}"; do
        o=$("$PROBE" open "h$n" 2>"$WORK/err") || { echo "stats: open of $n drills failed: $(cat "$WORK/err")" >&2; exit 1; }
        # Run 0 warms the caches and is thrown away.
        [ "$r" -eq 0 ] && continue
        for k in "${keys[@]}"; do field "$k" "$o" >>"$WORK/$n.$k"; done
    done
done

# The open that upgrades each history from the first schema and from the one
# before this (a copy with what later schemas added dropped).
upgrades=${UPGRADE_RUNS:-$((runs < 3 ? runs : 3))}
for r in $(seq 1 "$upgrades"); do
    for n in "${sizes[@]}"; do
        for v in 1 4; do
            o=$("$PROBE" upgrade "h$n" "$v" 2>"$WORK/err") ||
                { echo "stats: upgrade of $n drills from schema $v failed: $(cat "$WORK/err")" >&2; exit 1; }
            field upgrade_ms "$o" >>"$WORK/$n.upgrade_v$v"
        done
    done
done

# figure <n> <key>: "median (min-max)"
figure() {
    read -r lo med hi < <(stats "$WORK/$1.$2")
    printf '%.1f %s (%.1f-%.1f)' "$med" "$3" "$lo" "$hi"
}
target() {
    case "$1:$2" in
        20000:open_ms) echo "≤ 150 ms" ;;
        100000:open_ms) echo "≤ 300 ms" ;;
        20000:open_peak_mib) echo "≤ 60 MiB" ;;
        100000:open_peak_mib) echo "≤ 100 MiB" ;;
        *:type_seen_ms | *:period_seen_ms) echo "≤ 50 ms" ;;
        20000:weak_ms) echo "≤ 5 ms" ;;
        *) echo "-" ;;
    esac
}
declare -A what=(
    [open_ms]="統計: command → figures painted"
    [open_peak_mib]="統計: peak memory growth while opening"
    [open_held_mib]="統計: memory held while open"
    [type_first_ms]="統計: switch to another type, first visit"
    [type_seen_ms]="統計: switch back to a type seen"
    [period_first_ms]="統計: switch to 30 days, first visit"
    [period_seen_ms]="統計: switch back to a period seen"
    [weak_ms]="weak-key figures of one type (30 days)"
)
for k in "${keys[@]}"; do
    unit=ms
    [[ $k == *_mib ]] && unit=MiB
    floor=$(figure 0 "$k" "$unit")
    echo "${what[$k]}: empty history $floor"
    for n in "${sizes[@]}"; do
        v=$(figure "$n" "$k" "$unit")
        echo "${what[$k]}: $n drills $v"
        row "${what[$k]}, $n drills" "$v" "empty history: ${floor%% (*}" - "$(target "$n" "$k")"
    done
done
for v in 1 4; do
    for n in "${sizes[@]}"; do
        u=$(figure "$n" "upgrade_v$v" ms)
        echo "history: upgrade from schema $v on opening, $n drills: $u"
        row "history: upgrade from schema $v on opening, $n drills" "$u" - - -
    done
done
