#!/usr/bin/env bash
# Builds the benchmarks in bench/ and runs each of them; prints the figures.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pelko_install_deps test bench
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/pelko-runtime.XXXXXX)}"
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
rm -rf "$work"
exit $status
