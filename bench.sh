#!/usr/bin/env bash
# Builds the benchmarks in bench/, runs each of them and ends with one table:
# figure, value, comparison, ratio, target.
#   ./bench.sh [Google Benchmark options]
#   RUNS=15 (start-up pairs), DRILLS=2 (drills per key-to-screen run), PAIRS=5 (CPU pairs)
set -uo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pelko_install_deps test bench || exit 1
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
(
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
    export XDG_CONFIG_HOME="$work/config" PELKO_DATA_DIR="$work/data"
    for b in build-bench/bench/bench_*; do
        [ -f "$b" ] && [ -x "$b" ] || continue
        echo "== $(basename "$b")"
        "$b" --benchmark_counters_tabular=true --benchmark_out="$work/$(basename "$b").json" \
            --benchmark_out_format=json "$@" || exit 1
    done
) || status=1
for s in bench/*.sh; do
    [ -x "$s" ] || continue
    echo "== $(basename "$s")"
    "$s" | tee "$work/$(basename "$s").out" || status=1
done

# Google Benchmark medians as rows; the targets of the figures the user waits for.
target_of() {
    case "$1" in
        BM_GatherScoreSheet*) echo "≤ 16 ms" ;;
        BM_AppendDetailLog*) echo "≤ 30 ms" ;;
        *) echo "no regression" ;;
    esac
}
for j in "$work"/*.json; do
    [ -f "$j" ] || continue
    prog=$(basename "$j" .json)
    jq -r '.benchmarks[] | select(.aggregate_name == "median")
           | [.run_name, .real_time, .time_unit] | @tsv' "$j" |
        while IFS=$'\t' read -r name t unit; do
            # BM_X/1/repeats:9/manual_time -> BM_X/1
            short=$(sed -E 's#/(repeats|iterations|min_time):[^/]*##g; s#/(manual|real)_time##' <<<"$name")
            printf 'ROW|%s %s|%.3f %s|-|-|%s\n' "$prog" "$short" "$t" "$unit" "$(target_of "$name")"
        done
done >"$work/gbench.rows"

{
    grep -h '^ROW|' "$work"/*.sh.out 2>/dev/null
    cat "$work/gbench.rows"
} | cut -d'|' -f2- >"$work/rows"
echo
echo "== summary"
{
    echo "figure|value|comparison|ratio|target"
    cat "$work/rows"
} | column -t -s '|' -o ' | '
exit $status
