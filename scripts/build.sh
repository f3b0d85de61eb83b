#!/usr/bin/env bash
# Configures and builds into the given folder with one job per core this
# process may use. Compiles go through ccache when it is installed, keyed by
# paths relative to the checkout so that a fresh clone reuses what an earlier
# one compiled (precompiled headers included).
#   scripts/build.sh <build-dir> [extra cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$root" -B "$dir" -G Ninja "${launcher[@]}" "$@"
cmake --build "$dir" --parallel "$(nproc)"
