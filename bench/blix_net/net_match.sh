#!/bin/sh
# Network play measured by hand: starts a host and a joiner on 127.0.0.1,
# starts arena 1 and plays a scripted match (red walks from the host's
# window, blue walks and lays bombs from the joiner's; a finished match is
# started again) for a while, then the joiner leaves. Prints the bytes per
# second each way over the match as both programs counted them (ENet's
# headers included) and the host's share of one core while it played.
#
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/blix_net/net_match.sh build/bin/blix [seconds]
#
# Needs xdotool. Runs in a temporary folder; uses the port 24990.
set -eu
blix=$(readlink -f "${1:?usage: net_match.sh path/to/blix [seconds]}")
seconds=${2:-60}
port=24990
work=$(mktemp -d)
trap 'kill "$host" "$joiner" 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

window_other_than() {
    for _ in $(seq 100); do
        w=$(xdotool search --name ZERADED 2>/dev/null | grep -v "^$1\$" | head -n 1) || true
        [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.1
    done
    echo "no window" >&2
    exit 1
}
press() { xdotool windowfocus --sync "$1" keydown "$2" sleep "${3:-0.4}" keyup "$2"; }

"$blix" --host "$port" 2>"$work/host.txt" &
host=$!
host_window=$(window_other_than none)
xdotool windowmove "$host_window" 0 0
sleep 2
"$blix" --join "127.0.0.1:$port" 2>"$work/joiner.txt" &
joiner=$!
joiner_window=$(window_other_than "$host_window")
xdotool windowmove "$joiner_window" 640 0
sleep 3
press "$host_window" 1
sleep 2

ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$host/stat"; }
cpu_start=$(cpu)
start=$(date +%s)
i=0
while [ $(( $(date +%s) - start )) -lt "$seconds" ]; do
    set -- d w a s
    shift $(( i % 4 ))
    press "$joiner_window" "$1" 0.8
    press "$joiner_window" space 0.2
    set -- Left Up Right Down
    shift $(( i % 4 ))
    press "$host_window" "$1" 0.6
    press "$host_window" 1 0.2
    i=$(( i + 1 ))
done
cpu_end=$(cpu)
elapsed=$(( $(date +%s) - start ))
press "$joiner_window" Escape
sleep 2
grep "network" "$work/host.txt" "$work/joiner.txt" | sed "s|$work/||"
awk -v c=$(( cpu_end - cpu_start )) -v t="$ticks" -v s="$elapsed" \
    'BEGIN { printf "host: %.1f%% of one core over %d s of network play\n", 100 * c / t / s, s }'
