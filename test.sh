#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pelko_install_deps test
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d /tmp/pelko-runtime.XXXXXX)}"
chmod 700 "$XDG_RUNTIME_DIR" 2>/dev/null || true
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$(pelko_jobs)"
cd build
ctest --output-on-failure -j"$(pelko_jobs)" "$@"
