#!/usr/bin/env bash
# Builds the benchmarks in bench/ and runs each of them; prints the figures.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pelko_install_deps test bench
# A runtime folder of our own when none is set, and the benchmarks' profile and
# data; all removed again on the way out.
own_runtime=""
work=""
cleanup() { rm -rf ${own_runtime:+"$own_runtime"} ${work:+"$work"}; }
trap cleanup EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  own_runtime=$(mktemp -d /tmp/pelko-runtime.XXXXXX)
  export XDG_RUNTIME_DIR="$own_runtime"
fi
chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DPELKO_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j"$(pelko_jobs)"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
work=$(mktemp -d /tmp/pelko-bench.XXXXXX)
export XDG_CONFIG_HOME="$work/config" PELKO_DATA_DIR="$work/data"
status=0
for b in build-bench/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true "$@" || status=1
done
for s in bench/*.sh; do
  [ -x "$s" ] || continue
  echo "== $(basename "$s")"
  "$s" || status=1
done
exit $status
