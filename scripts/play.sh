#!/usr/bin/env bash
# Sets everything up (packages, build, media) and starts a game.
#   scripts/play.sh                 blix (arguments such as /E pass through)
#   scripts/play.sh plinkadex [map] Plinkadex
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
game=blix
if [ "${1:-}" = plinkadex ] || [ "${1:-}" = blix ]; then game=$1; shift; fi
if [ "$game" = plinkadex ]; then
  cd "$root/build/plinkadex" && exec ./Plinkadex "$@"
fi
exec "$root/build/bin/blix" "$@"
