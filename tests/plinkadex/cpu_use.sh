#!/usr/bin/env bash
# Measures how much of one core Plinkadex uses while a ball is in play: 20 s in a virtual X
# server, sound on the dummy driver. Not part of the test suite; run it by hand:
#   tests/plinkadex/cpu_use.sh [build-folder]
# It uses the real media when build/plinkadex holds them, the tests' fixtures otherwise.
# Every 3 s it presses "n" (next map) and space (launch), so a ball is almost always moving.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
exe="$build/plinkadex/Plinkadex"
[ -x "$exe" ] || { echo "no $exe: build the Plinkadex target first" >&2; exit 1; }

if [ -z "${CPU_USE_INNER:-}" ]; then
  export CPU_USE_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env SDL_AUDIODRIVER=dummy "$0" "$build"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -d "$build/plinkadex/sprites" ] && [ -d "$build/plinkadex/fonts" ]; then
  for d in sprites fonts sounds music maps; do
    [ -d "$build/plinkadex/$d" ] && cp -r "$build/plinkadex/$d" "$work/"
  done
  echo "media: $build/plinkadex"
else
  "$build/tests/plinkadex/plinkadex_fixture_media" "$work"
  echo "media: test fixtures"
fi
printf '\001\001\001\001\001\000' > "$work/options.dat"  # everything on, windowed

cd "$work"
"$exe" "go easy on me" &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Plinkadex$' | head -n 1)
xdotool mousemove --window "$window" 320 240
xdotool windowfocus --sync "$window" 2>/dev/null || true
sleep 1
press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
press space

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
start_cpu=$(cpu)
start_time=$(date +%s.%N)
for _ in 1 2 3 4 5 6 7; do
  sleep 2.6
  press n
  press space
done
end_cpu=$(cpu)
end_time=$(date +%s.%N)
kill -TERM "$pid"
wait "$pid" || true
awk -v c=$((end_cpu - start_cpu)) -v t="$ticks" -v a="$start_time" -v b="$end_time" \
  'BEGIN { printf "Plinkadex used %.1f%% of one core over %.1f s with a ball in play\n", 100 * c / t / (b - a), b - a }'
