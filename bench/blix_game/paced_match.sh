#!/bin/sh
# The paced game in play, measured by hand: starts blix, chooses arena 1 and
# plays a scripted match (both players walking and laying bombs; a finished
# match is started again) for a while, then reports the program's share of
# one core and its resident memory at the start, every 30 seconds and at the
# end.
#
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/blix_game/paced_match.sh build/bin/blix [seconds]
#
# Needs xdotool. Runs in a temporary folder (the collision library writes its
# log.txt into the working folder).
set -eu
blix=$(readlink -f "${1:?usage: paced_match.sh path/to/blix [seconds]}")
seconds=${2:-300}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$blix" 2>"$work/stderr.txt" &
pid=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --pid "$pid" --name ZERADED 2>/dev/null | head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window" >&2; exit 1; }
xdotool windowfocus --sync "$window" keydown 1 sleep 0.4 keyup 1
sleep 2

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }
cpu_start=$(cpu)
rss_start=$(rss)
start=$(date +%s)
# Each round of the script: red walks and bombs, blue walks and bombs, and
# "1" starts a new match should the last one have ended.
moves_red="Left Up Right Down"
moves_blue="d w a s"
i=0
samples=
next_sample=$start
while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
    set -- $moves_red; shift $(( i % 4 )); red=$1
    set -- $moves_blue; shift $(( (i + 1) % 4 )); blue=$1
    xdotool keydown "$red" keydown "$blue" sleep 0.6 keyup "$red" keyup "$blue" \
        keydown Shift_R keydown space sleep 0.2 keyup Shift_R keyup space key 1
    i=$((i + 1))
    if [ "$(date +%s)" -ge "$next_sample" ]; then
        samples="$samples $(rss)"
        next_sample=$((next_sample + 30))
    fi
done
end=$(date +%s)
cpu_end=$(cpu)
rss_end=$(rss)
kill -0 "$pid" || { echo "blix ended early" >&2; cat "$work/stderr.txt" >&2; exit 1; }
awk -v c=$((cpu_end - cpu_start)) -v t="$ticks" -v s=$((end - start)) -v a="$rss_start" -v b="$rss_end" 'BEGIN {
    printf "paced game, %d s: %.1f%% of one core; resident memory %d KiB at the start, %d KiB at the end\n",
        s, 100 * c / t / s, a, b }'
echo "resident memory every 30 s (KiB):$samples"
xdotool key Escape
