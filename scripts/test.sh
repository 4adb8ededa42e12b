#!/usr/bin/env bash
# Sets everything up (packages, build, media, fuzz targets) and runs every test
# under a virtual X server, with sound on SDL's dummy driver. Ends with CTest's summary.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZERADED_FUZZ=1 "$root/scripts/setup.sh"
build="$root/build"
[ "${ZERADED_SANITIZE:-0}" = 1 ] && build="$root/build-asan"
cd "$build"
export SDL_AUDIODRIVER=dummy
exec xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$(nproc)" "$@"
