#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages), builds the game and starts it.
# Extra arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")"
.ci/install-deps
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target velmora-cup
exec build/default/app/velmora-cup "$@"
