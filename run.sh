#!/usr/bin/env bash
# Installs what is needed, builds the game and its content, and starts it in its run folder.
set -euo pipefail
cd "$(dirname "$0")"
./install.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DORBRISK_BUILD_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target orbrisk
cd build-release/run
exec ../orbrisk "$@"
