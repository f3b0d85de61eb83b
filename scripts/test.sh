#!/usr/bin/env bash
# Sets up a fresh machine, builds once with clang — AddressSanitizer and
# UndefinedBehaviorSanitizer on everything, libFuzzer's coverage on what the
# fuzz targets share with the tests — and runs the whole test suite headless,
# then every fuzz target over its sample inputs and for a few seconds.
#   scripts/test.sh [ctest arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Each step's wall clock and the processor time it and its children took.
TIMEFORMAT='%R s wall, %U s user, %S s sys'
step() {
  local name=$1; shift
  echo "== $name"
  time "$@"
}
step setup "$root/scripts/setup.sh"
# Line tables are all a sanitizer report needs. Shared libraries and lld
# link the ~300 programs in a fraction of the time (and disk) static ones
# with the default linker take.
CC=clang CXX=clang++ step build "$root/scripts/build.sh" "$root/build-test" \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DYUNT_SANITIZE=ON -DYUNT_FUZZ=ON -DYUNT_PCH=ON -DYUNT_BENCH=OFF -DBUILD_SHARED_LIBS=ON \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
export QT_QPA_PLATFORM=offscreen
step tests ctest --test-dir "$root/build-test" --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
step fuzz "$root/scripts/fuzz.sh" "$root/build-test" 4
