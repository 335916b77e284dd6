#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer) and
# runs each fuzzer for a bounded time, starting from the game's own files where there are some.
#   fuzz/run.sh [SECONDS]   seconds per fuzzer, 8 by default
# Prints the runs of each; a crash is kept in build/fuzz/runs/crashes/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-8}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

bin=build/fuzz/fuzz
out=build/fuzz/runs
mkdir -p "$out/crashes" "$out/seeds/prefs_file"
VELMORA_FUZZ_WRITE_SEED="$out/seeds/prefs_file/save.db" "$bin/fuzz_prefs_file"

status=0
for name in key_file prefs_values prefs_file scene template level_text texts input; do
  seeds=()
  max_len=4096
  dict=()
  case "$name" in
    prefs_file) seeds=("$out/seeds/prefs_file"); max_len=65536 ;;
    scene) seeds=(assets/Scenes); max_len=131072 ;;
    template) seeds=(assets/Templates) ;;
    level_text) seeds=(data/levels); max_len=65536 ;;
    texts) seeds=(data/texts) ;;
    input) seeds=(fuzz/seeds/input); dict=(-dict=fuzz/input.dict) ;;
  esac
  corpus="$out/corpus/$name"
  mkdir -p "$corpus"
  log="$out/$name.log"
  if "$bin/fuzz_$name" -max_total_time="$seconds" -timeout=20 -max_len="$max_len" -print_final_stats=1 "${dict[@]}" \
      -artifact_prefix="$out/crashes/$name-" "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz_$name: ${runs:-?} runs in ${seconds} s, nothing found"
  else
    status=1
    echo "fuzz_$name: FOUND A FAULT (input kept in $out/crashes/):"
    grep -E "ERROR|SUMMARY|^fuzz:|terminate called|what\(\)|Test unit written" "$log" | head -20
  fi
done
exit "$status"
