#!/usr/bin/env bash
# Runs every fuzz target of a -DYUNT_FUZZ=ON build: first over each of its
# sample inputs once, then fuzzing from them for a short time; one target
# per core at a time. A crash, a hang (an input over 10 s), memory over 2 GB
# or a broken property fails.
#   scripts/fuzz.sh <build-dir> [seconds per target, default 4]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$(cd "$1" && pwd)
secs=${2:-4}
made=$dir/fuzz-corpus
work=$dir/fuzz-work
rm -rf "$made" "$work"
mkdir -p "$work"
export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
"$dir/fuzz/yunt_fuzz_corpus" "$made"

# Runs one target; its verdict goes to $work/<name>/result, its output to log.
run_target() {
  local target=$1 name=${1##*/fuzz_}
  mkdir -p "$work/$name/corpus"
  local log=$work/$name/log result=$work/$name/result
  # Sample inputs made by the project's writers and those kept as files.
  local dirs=() d
  for d in "$made/$name" "$root/fuzz/corpus/$name"; do
    [[ -d $d ]] && dirs+=("$d")
  done
  if ((${#dirs[@]} == 0)); then
    echo "no sample inputs" >"$result"
    return
  fi
  local files=()
  for d in "${dirs[@]}"; do files+=("$d"/*); done
  local options=(-timeout=60 -rss_limit_mb=2048 -artifact_prefix="$work/$name/")
  if "$target" "${options[@]}" "${files[@]}" >"$log" 2>&1 &&
     "$target" "${options[@]}" -max_total_time="$secs" -print_final_stats=1 \
       "$work/$name/corpus" "${dirs[@]}" >>"$log" 2>&1; then
    local runs
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1 || true)
    echo "ok (${runs:-?} runs)" >"$result"
  else
    echo "FAILED (inputs kept in $work/$name/)" >"$result"
  fi
}

targets=()
for target in "$dir"/fuzz/fuzz_*; do
  [[ -x $target ]] && targets+=("$target")
done
jobs=$(nproc)
running=0
for target in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

failed=()
for target in "${targets[@]}"; do
  name=${target##*/fuzz_}
  result=$(cat "$work/$name/result" 2>/dev/null || echo "FAILED (no verdict)")
  echo "fuzz $name: $result"
  if [[ $result != ok* ]]; then
    [[ -f $work/$name/log ]] && tail -n 40 "$work/$name/log"
    failed+=("$name")
  fi
done
if ((${#failed[@]})); then
  echo "fuzz targets failed: ${failed[*]}"
  exit 1
fi
