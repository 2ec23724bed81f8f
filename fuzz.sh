#!/usr/bin/env bash
# Builds the record-file fuzzers (clang, libFuzzer, AddressSanitizer, UBSan) in
# fuzz-build/ and runs each for the given number of seconds (default 60).
# A crash leaves its input in fuzz-build/artifacts/<target>/; once understood and
# fixed, copy it to tests/records/fuzz_inputs/ so the ordinary tests replay it.
set -euo pipefail
cd "$(dirname "$0")"
seconds="${1:-60}"
. scripts/deps.sh
pelko_ensure clang libclang-rt-14-dev qt6-base-dev cmake

build=fuzz-build
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(pelko_jobs)"

status=0
for target in fuzz_log_reader fuzz_set_file; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target for ${seconds}s"
  if ! "$build/$target" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=1024 -timeout=10 \
       -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "fuzz/seeds/$target"; then
    echo "!! $target found a problem; its input is in $artifacts/" >&2
    status=1
  fi
done
exit $status
