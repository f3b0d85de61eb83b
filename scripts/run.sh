#!/usr/bin/env bash
# Sets up a fresh machine, builds the configurator with the simulated meter
# and starts the configurator: under the running X display, or under a
# virtual one (Xvfb) when there is none.
#   scripts/run.sh           the configurator
#   scripts/run.sh meter     the simulated meter instead, which prints what
#                            to choose in the configurator's window
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
what=${1:-configurator}
case $what in
  configurator) program="$root/build-release/app/yuntcfg" ;;
  meter) program="$root/build-release/tests/tools/yunt-metersim" ;;
  *) echo "usage: $0 [meter]" >&2; exit 2 ;;
esac
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DYUNT_TESTS=OFF -DYUNT_BENCH=OFF
# The meter needs no display.
if [[ $what == meter || -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "$program"
else
  exec xvfb-run -a "$program"
fi
