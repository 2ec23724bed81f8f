#!/usr/bin/env bash
# Builds the benchmarks in bench/, runs each of them and ends with one table:
# figure, value, comparison, ratio, target, met.
#   ./bench.sh [Google Benchmark options]
#   RUNS=15 (start-up pairs), DRILLS=2 (drills per key-to-screen run), PAIRS=5 (CPU pairs)
#   PELKO_BENCH_QUICK=1: every benchmark once, over small inputs (what CI runs, so
#   that a benchmark that hangs or crashes fails; the figures then mean nothing)
#   BENCH_LIMIT=seconds: the most one benchmark program or script may take (900;
#   120 in quick mode); one that takes longer is stopped and counts as failed.
# Exits 1 when a benchmark failed to run (crash, error, time limit); the table
# says which, and "met" says for each figure with a target whether it is met.
set -uo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pelko_install_deps test bench || exit 1
quick=${PELKO_BENCH_QUICK:-0}
[ "$quick" = 0 ] || { export PELKO_BENCH_QUICK=1 RUNS=1 DRILLS=1 PAIRS=1 DRILLS_CPU=2 STATS_RUNS=1 SIZES=${SIZES:-200}; }
limit=${BENCH_LIMIT:-$([ "$quick" = 0 ] && echo 900 || echo 120)}
# A runtime folder of our own when none is set, and the benchmarks' profile and
# data; all removed again on the way out.
own_runtime=""
work=""
cleanup() { rm -rf ${own_runtime:+"$own_runtime"} ${work:+"$work"}; }
trap cleanup EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  own_runtime=$(mktemp -d "${TMPDIR:-/tmp}/pelko-runtime.XXXXXX")
  export XDG_RUNTIME_DIR="$own_runtime"
fi
chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPELKO_BUILD_BENCH=ON >/dev/null || exit 1
cmake --build build-bench -j"$(pelko_jobs)" || exit 1
work=$(mktemp -d "${TMPDIR:-/tmp}/pelko-bench.XXXXXX")
status=0

# failed <name> <exit status>: a row for a benchmark that did not run through.
failed() {
    local why="exit status $2"
    [ "$2" -eq 124 ] || [ "$2" -eq 137 ] && why="stopped after ${limit} s"
    [ "$2" -gt 128 ] && [ "$2" -ne 137 ] && why="killed by signal $(($2 - 128))"
    echo "$1 failed: $why" >&2
    printf 'ROW|%s|failed: %s|-|-|runs to the end|no\n' "$1" "$why" >>"$work/failed.rows"
    status=1
}

for b in build-bench/bench/bench_*; do
    [ -f "$b" ] && [ -x "$b" ] || continue
    name=$(basename "$b")
    echo "== $name"
    # Each program in a data folder and profile of its own.
    mkdir -p "$work/$name/config" "$work/$name/data"
    QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" XDG_CONFIG_HOME="$work/$name/config" PELKO_DATA_DIR="$work/$name/data" \
        timeout --kill-after=10 "$limit" "$b" --benchmark_counters_tabular=true \
        --benchmark_out="$work/$name.json" --benchmark_out_format=json "$@"
    rc=$?
    [ "$rc" -eq 0 ] || failed "$name" "$rc"
done
for s in bench/*.sh; do
    [ -x "$s" ] || continue
    name=$(basename "$s")
    echo "== $name"
    timeout --kill-after=10 "$limit" "$s" >"$work/$name.out"
    rc=$?
    cat "$work/$name.out"
    [ "$rc" -eq 0 ] || failed "$name" "$rc"
done

# Google Benchmark medians as rows (in quick mode the single runs); the targets
# of the figures the user waits for.
target_of() {
    case "$1" in
        BM_GatherScoreSheet*) echo "≤ 16 ms" ;;
        BM_AppendDetailLog*) echo "≤ 30 ms" ;;
        BM_ScoreSheetOpen*) echo "(see the score sheet row)" ;;
        *) echo "no regression" ;;
    esac
}
for j in "$work"/*.json; do
    [ -f "$j" ] || continue
    prog=$(basename "$j" .json)
    # A benchmark that reported an error counts as one that failed to run.
    if jq -e '[.benchmarks[] | select(.error_occurred == true)] | length > 0' "$j" >/dev/null; then
        jq -r '.benchmarks[] | select(.error_occurred == true) | [.run_name, .error_message] | @tsv' "$j" |
            while IFS=$'\t' read -r name why; do
                printf 'ROW|%s %s|failed: %s|-|-|runs to the end|no\n' "$prog" "$name" "$why"
            done >>"$work/failed.rows"
        status=1
    fi
    jq -r --argjson quick "$([ "$quick" = 0 ] && echo false || echo true)" \
        '.benchmarks[] | select(.error_occurred != true)
           | select(.aggregate_name == "median" or ($quick and .run_type == "iteration"))
           | [.run_name, .real_time, .time_unit] | @tsv' "$j" |
        while IFS=$'\t' read -r name t unit; do
            # BM_X/1/repeats:9/manual_time -> BM_X/1
            short=$(sed -E 's#/(repeats|iterations|min_time):[^/]*##g; s#/(manual|real)_time##' <<<"$name")
            printf 'ROW|%s %s|%.3f %s|-|-|%s\n' "$prog" "$short" "$t" "$unit" "$(target_of "$name")"
        done
done >"$work/gbench.rows"

# The score sheet opened over four full logs against empty logs: the target is
# the difference, one frame at 60 Hz.
if [ -f "$work/bench_reports.json" ]; then
    read -r empty full < <(jq -r --argjson quick "$([ "$quick" = 0 ] && echo false || echo true)" '
        [.benchmarks[] | select(.error_occurred != true) | select(.run_name | startswith("BM_ScoreSheetOpen/"))
         | select(.aggregate_name == "median" or ($quick and .run_type == "iteration"))]
        | [(map(select(.run_name | startswith("BM_ScoreSheetOpen/0/"))) | .[0].real_time),
           (map(select(.run_name | startswith("BM_ScoreSheetOpen/1/"))) | .[0].real_time)] | @tsv' "$work/bench_reports.json")
    if [ -n "${full:-}" ] && [ "$full" != null ] && [ "$empty" != null ]; then
        printf 'ROW|成績 (score sheet) opened, four full logs against empty logs|%+.1f ms (%.1f against %.1f)|empty logs %.1f ms|%.2f|≤ 16.7 ms\n' \
            "$(echo "$full - $empty" | bc -l)" "$full" "$empty" "$empty" "$(echo "$full / $empty" | bc -l)" >>"$work/gbench.rows"
    fi
fi

# met: a sixth column from the value (or the ratio, for a target without a
# unit): "yes" or "no" where the target is a bound, "-" where it is not.
met() {
    awk -F'|' -v OFS='|' '
        function num(s) { return match(s, /-?[0-9]+(\.[0-9]+)?/) ? substr(s, RSTART, RLENGTH) + 0 : "" }
        function unit(s,   u) { sub(/^[^0-9-]*-?[0-9]+(\.[0-9]+)?[ ]*/, "", s); split(s, u, /[ (,]/); return u[1] }
        function scale(u) { return u == "ns" ? 1e-6 : (u == "us" || u == "µs") ? 1e-3 : u == "s" ? 1000 : 1 }
        NF >= 6 { print; next }
        {
            t = $5; m = "-"
            if (t ~ /^(≤|<=)/) {
                bound = num(t); tu = unit(t)
                if (tu == "" || tu ~ /^×/) { v = num($4); if (v == "") v = num($2); vu = ""; tu = "" }
                else { v = num($2); vu = unit($2) }
                if (v != "" && bound != "") {
                    if (tu != "" && vu != "" && tu != "MiB" && vu != "MiB") v = v * scale(vu) / scale(tu)
                    m = v <= bound ? "yes" : "no"
                }
            }
            print $0, m
        }'
}

{
    grep -h '^ROW|' "$work"/*.sh.out 2>/dev/null
    cat "$work/gbench.rows"
    cat "$work/failed.rows" 2>/dev/null
} | cut -d'|' -f2- | met >"$work/rows"
echo
echo "== summary$([ "$quick" = 0 ] || echo ' (quick mode: the figures mean nothing)')"
{
    echo "figure|value|comparison|ratio|target|met"
    cat "$work/rows"
} | column -t -s '|' -o ' | '
if grep -q '|no$' "$work/rows"; then
    echo "targets missed: $(grep -c '|no$' "$work/rows")"
fi
exit $status
