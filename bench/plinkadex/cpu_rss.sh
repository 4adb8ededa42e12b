#!/usr/bin/env bash
# How much of one core Plinkadex uses, and its peak memory, in the menu and in play: 20 s
# each in a virtual X server (1280 x 1024), sound on the dummy driver, the median of three
# runs. Not part of the test suite; run it by hand:
#   bench/plinkadex/cpu_rss.sh [build-folder] [window|fullscreen]
# It uses the real media when build/plinkadex holds them, the tests' fixtures otherwise.
# In play it presses "n" (next map) and space (launch) every 2.6 s, so a ball is almost
# always moving.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${1:-$root/build}
mode=${2:-window}
exe="$build/plinkadex/Plinkadex"
[ -x "$exe" ] || { echo "no $exe: build the Plinkadex target first" >&2; exit 1; }
case "$mode" in window) full='\000' ;; fullscreen) full='\001' ;; *) echo "mode: window or fullscreen" >&2; exit 2 ;; esac

if [ -z "${CPU_RSS_INNER:-}" ]; then
  export CPU_RSS_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env SDL_AUDIODRIVER=dummy "$0" "$build" "$mode"
fi

# The game reads its data beside itself: a copy of the program and its folders.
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
cp "$exe" "$work/Plinkadex"

press() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# One run: prints "cpu-percent peak-rss-kB".
run() {
  local scene=$1 pid window start_cpu start_time end_cpu end_time rss
  printf "\001\001\001\001\001$full\002" > "$work/options.dat"
  if [ "$scene" = play ]; then
    (cd "$work" && exec ./Plinkadex "go easy on me") &
  else
    (cd "$work" && exec ./Plinkadex) &
  fi
  pid=$!
  window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Plinkadex$' | head -n 1)
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  sleep 1
  if [ "$scene" = play ]; then press space; else press Escape; fi
  sleep 0.5
  start_cpu=$(cpu "$pid")
  start_time=$(date +%s.%N)
  if [ "$scene" = play ]; then
    for _ in 1 2 3 4 5 6 7; do
      sleep 2.6
      press n
      press space
    done
    sleep 0.6
  else
    sleep 20
  fi
  end_cpu=$(cpu "$pid")
  end_time=$(date +%s.%N)
  rss=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v c=$((end_cpu - start_cpu)) -v t="$ticks" -v a="$start_time" -v b="$end_time" -v r="$rss" \
    'BEGIN { printf "%.2f %d\n", 100 * c / t / (b - a), r }'
}

median() { sort -n | sed -n 2p; }

for scene in menu play; do
  results=$(for _ in 1 2 3; do run "$scene"; done)
  cpu_median=$(echo "$results" | awk '{print $1}' | median)
  rss_median=$(echo "$results" | awk '{print $2}' | median)
  awk -v s="$scene" -v m="$mode" -v c="$cpu_median" -v r="$rss_median" -v all="$(echo "$results" | awk '{printf "%s%% ", $1}')" \
    'BEGIN { printf "Plinkadex %s (%s): %.1f%% of one core, peak RSS %.1f MB (median of 3 runs of 20 s: %s)\n", s, m, c, r / 1024, all }'
done
