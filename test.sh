#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pelko_install_deps test
# A runtime folder of our own when none is set, removed again on the way out.
own_runtime=""
cleanup() { [ -z "$own_runtime" ] || rm -rf "$own_runtime"; }
trap cleanup EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  own_runtime=$(mktemp -d /tmp/pelko-runtime.XXXXXX)
  export XDG_RUNTIME_DIR="$own_runtime"
fi
chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
# CI turns compiler warnings into errors.
werror=OFF
[ -z "${CI:-}" ] || werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DPELKO_WERROR="$werror" >/dev/null
cmake --build build -j"$(pelko_jobs)"
cd build
ctest --output-on-failure -j"$(pelko_jobs)" "$@"
