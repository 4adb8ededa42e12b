#!/bin/sh
# The paced game in play, measured by hand: starts blix in a window, chooses
# arena 1 and plays a scripted match (both players walking and laying bombs; a
# finished match is started again) for a while, then does the same full
# screen ("/F"), and reports side by side each run's share of one core (the
# process's own CPU time, Mesa's drawing threads included) and its resident
# memory at the start and the end, with full screen's cost over the window's.
#
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/blix_game/paced_match.sh build/bin/blix [seconds] [modes]
#
# `seconds` is per run (default 300); `modes` is "window fullscreen" (the
# default), or one of them. BLIX_DRAW_SIZE passes through to blix. Needs
# xdotool. Runs in a temporary folder (the collision library writes its
# log.txt into the working folder).
set -eu
blix=$(readlink -f "${1:?usage: paced_match.sh path/to/blix [seconds] [modes]}")
seconds=${2:-300}
modes=${3:-window fullscreen}
work=$(mktemp -d)
pid=
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
cd "$work"
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }

# One run: prints "mode share rss_start rss_end samples...".
run() {
    mode=$1
    flag=
    [ "$mode" = fullscreen ] && flag=/F
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} "$blix" $flag 2>"$work/stderr.txt" &
    pid=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --pid "$pid" --name ZERADED 2>/dev/null | head -n 1) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "no window" >&2; exit 1; }
    # The menu takes keys once the media are loaded: a press made earlier is lost.
    sleep 2
    xdotool windowfocus --sync "$window" keydown 1 sleep 0.4 keyup 1
    sleep 2

    cpu_start=$(cpu)
    rss_start=$(rss)
    start=$(date +%s)
    # Each round of the script: red walks and bombs, blue walks and bombs, and
    # "1" (held over a few passes) starts a new match should the last one have ended.
    moves_red="Left Up Right Down"
    moves_blue="d w a s"
    i=0
    samples=
    next_sample=$start
    while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
        set -- $moves_red; shift $(( i % 4 )); red=$1
        set -- $moves_blue; shift $(( (i + 1) % 4 )); blue=$1
        xdotool keydown "$red" keydown "$blue" sleep 0.6 keyup "$red" keyup "$blue" \
            keydown Shift_R keydown space sleep 0.2 keyup Shift_R keyup space keydown 1 sleep 0.15 keyup 1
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
    # PACED_SHOTS=folder keeps a picture of the screen at each run's end, to see that it was in play.
    if [ -n "${PACED_SHOTS:-}" ]; then import -window root "$PACED_SHOTS/$mode.png"; fi
    xdotool key Escape
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    awk -v m="$mode" -v c=$((cpu_end - cpu_start)) -v t="$ticks" -v s=$((end - start)) -v a="$rss_start" \
        -v b="$rss_end" -v r="$samples" 'BEGIN { printf "%s %.1f %d %d %d%s\n", m, 100 * c / t / s, s, a, b, r }'
}

results=
for mode in $modes; do
    results="$results$(run "$mode")
"
done
printf '%s' "$results" | awk '
    { share[$1] = $2; printf "paced game, %-10s %d s: %5.1f%% of one core; resident memory %d KiB at the start, %d KiB at the end\n", $1, $3, $2, $4, $5
      printf "  resident memory every 30 s (KiB):"; for (i = 6; i <= NF; ++i) printf " %s", $i; printf "\n" }
    END { if (("window" in share) && ("fullscreen" in share) && share["window"] > 0)
              printf "full screen over window: %.2fx\n", share["fullscreen"] / share["window"] }'
