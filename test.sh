#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages), builds, and runs every test.
#   ./test.sh             release-with-debug-info build
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build
#   ./test.sh --long      the full kill runs (VELMORA_LONG=1): five times as many kills
#   ./test.sh --fuzz      every fuzzer for a bounded time (fuzz/run.sh; clang and libFuzzer)
set -euo pipefail
cd "$(dirname "$0")"
preset=default
[ "${1:-}" = "--sanitize" ] && preset=asan
[ "${1:-}" = "--long" ] && export VELMORA_LONG=1
.ci/install-deps
if [ "${1:-}" = "--fuzz" ]; then
  exec fuzz/run.sh "${2:-8}"
fi
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset"
