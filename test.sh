#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine (packages), builds, and runs every test.
#   ./test.sh             release-with-debug-info build
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build
#   ./test.sh --fuzz      every fuzzer for a bounded time (fuzz/run.sh; clang and libFuzzer)
#   ./test.sh --long      the full counts (VELMORA_LONG=1): the release build, then the
#                         sanitizer build (with --sanitize: the sanitizer build only); the
#                         release build then plays a drawn week alone and prints its frame counts
set -euo pipefail
cd "$(dirname "$0")"
presets=default
sanitize=0
long=0
fuzz=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=1 ;;
    --long) long=1 ;;
    --fuzz) fuzz="${2:-8}"; [ $# -gt 1 ] && shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
.ci/install-deps
if [ -n "$fuzz" ]; then
  exec fuzz/run.sh "$fuzz"
fi
if [ "$sanitize" = 1 ]; then
  presets=asan
elif [ "$long" = 1 ]; then
  presets="default asan"
fi
if [ "$long" = 1 ]; then
  export VELMORA_LONG=1
fi
drawn=DrawnWeekTest
for preset in $presets; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
  if [ "$long" = 1 ] && [ "$preset" = default ]; then
    ctest --preset "$preset" -E "$drawn"
  else
    ctest --preset "$preset"
  fi
done
# The drawn week times its frames, so it runs with no other test beside it.
if [ "$long" = 1 ] && [ "$sanitize" = 0 ]; then
  ctest --preset default -R "$drawn" --verbose
fi
