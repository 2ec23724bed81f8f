#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts the program.
# Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
pelko_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(pelko_jobs)" --target pelko
exec ./build/pelko "$@"
