#!/usr/bin/env bash
# An installed blix runs from a read-only prefix: its program folder cannot be
# written, so its log goes to the player's data folder, and Escape on the
# menu ends it with status 0; so does the installed showcase. The installed Plinkadex then runs from the same
# prefix and, asked to quit, keeps its options in the player's data folder.
# The trees are made in a temporary folder; only CMake's install manifest is
# left in the build folder.
#   installed_games.sh install BUILD_DIR   tree from `cmake --install BUILD_DIR --prefix ...`
#   installed_games.sh deb BUILD_DIR       tree unpacked from the Debian package `cpack -G DEB` makes
# Needs a display (xvfb-run); without one it reports a skip (status 77).
set -euo pipefail
kind=$1
build=$(cd "$2" && pwd)
[ -n "${DISPLAY:-}" ] || { echo "no display: skipped"; exit 77; }

work=$(mktemp -d /tmp/zeraded-installed.XXXXXX)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
root="$work/root"

case "$kind" in
  install)
    cmake --install "$build" --prefix "$root/usr" >/dev/null ;;
  deb)
    cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null
    deb=$(ls "$work"/package/*.deb)
    contents=$(dpkg-deb -c "$deb")
    for f in ./usr/bin/blix ./usr/bin/blix_showcase ./usr/bin/Plinkadex ./usr/lib/zeraded/blix/dll/Quarvik_C_dll.so \
             ./usr/lib/zeraded/blix/media/Maps/plocha/UVOD.bmp ./usr/lib/zeraded/plinkadex/sprites/; do
      grep -q " $f" <<<"$contents" || { echo "the package lacks $f"; exit 1; }
    done
    dpkg-deb -x "$deb" "$root" ;;
  *) echo "unknown kind $kind"; exit 2 ;;
esac

program="$root/usr/lib/zeraded/blix"
[ -L "$root/usr/bin/blix" ] || { echo "usr/bin/blix is not a link"; exit 1; }
[ -x "$program/blix" ] && [ -f "$program/dll/Quarvik_C_dll.so" ] && [ -d "$program/media/Maps" ] ||
  { echo "the program folder is incomplete"; ls -R "$program" | head; exit 1; }

# The player: a home of their own, started from some other folder that has a
# "log.txt" of its own. root ignores missing write permission, so as root
# the game runs as "nobody", with a copy of the display's cookie it can read.
home="$work/home"
start_in="$work/desktop"
mkdir -p "$home" "$start_in"
echo "someone else's notes" > "$start_in/log.txt"
chmod -R a-w "$root"
as_player=()
if [ "$(id -u)" = 0 ]; then
  chown nobody "$home"
  chmod 755 "$start_in"
  if [ -n "${XAUTHORITY:-}" ] && [ -f "$XAUTHORITY" ]; then
    cp "$XAUTHORITY" "$work/Xauthority"
    chmod 644 "$work/Xauthority"
    export XAUTHORITY="$work/Xauthority"
  fi
  as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  # Sanitizer test runs: the leak suppressions and the preloaded library must
  # be readable by the player too.
  if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]+) ]] && [ -f "${BASH_REMATCH[1]}" ]; then
    cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
    chmod 644 "$work/lsan.supp"
    export LSAN_OPTIONS="${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}"
  fi
  if [ -n "${LD_PRELOAD:-}" ]; then
    preload=()
    for lib in ${LD_PRELOAD//:/ }; do
      [ -f "$lib" ] || continue
      cp "$lib" "$work/preload-${#preload[@]}.so"
      chmod 644 "$work/preload-${#preload[@]}.so"
      preload+=("$work/preload-${#preload[@]}.so")
    done
    export LD_PRELOAD="${preload[*]}"
  fi
fi

# Presses Escape in WINDOW until the program $pid ends (five tries); the
# program NAME must end with status 0, else its STDERR file is shown.
#   escape_ends WINDOW NAME STDERR
escape_ends() {
  local status= attempt
  for attempt in 1 2 3 4 5; do
    xdotool windowfocus --sync "$1" keydown Escape sleep 0.5 keyup Escape 2>/dev/null || true
    for _ in $(seq 1 20); do
      if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid" && status=0 || status=$?
        break 2
      fi
      sleep 0.1
    done
  done
  local left=$pid
  pid=
  if [ -z "$status" ]; then
    kill -KILL "$left" 2>/dev/null || true
    echo "Escape did not end $2"; cat "$3"; exit 1
  fi
  [ "$status" = 0 ] || { echo "$2 ended with status $status"; cat "$3"; exit 1; }
}

cd "$start_in"
env -u XDG_DATA_HOME HOME="$home" BLIX_MESSAGE_BOX=stderr "${as_player[@]}" \
  "$root/usr/bin/blix" 2>"$work/stderr.txt" &
pid=$!

window=$(timeout 20 xdotool search --sync --pid "$pid" --name ZERADED | head -n 1) ||
  { echo "no window"; cat "$work/stderr.txt"; exit 1; }
sleep 0.5
escape_ends "$window" blix "$work/stderr.txt"

data="$home/.local/share/zeraded/blix"
[ -s "$data/log.txt" ] || { echo "no log in the data folder $data"; ls -la "$home" "$data" 2>&1; exit 1; }
[ "$(cat "$start_in/log.txt")" = "someone else's notes" ] || { echo "the log.txt of the starting folder was touched"; exit 1; }
written=$(find "$root" -newer "$work/stderr.txt" -print)
[ -z "$written" ] || { echo "written into the program folder: $written"; exit 1; }
echo "$kind: blix ran from a read-only prefix; its log is in $data"

# The showcase beside it, through its own link, the same way.
[ -L "$root/usr/bin/blix_showcase" ] && [ -x "$program/blix_showcase" ] || { echo "the showcase is not installed"; exit 1; }
env -u XDG_DATA_HOME HOME="$home" "${as_player[@]}" "$root/usr/bin/blix_showcase" 2>"$work/showcase.txt" &
pid=$!
window=$(timeout 20 xdotool search --sync --pid "$pid" --name 'blix showcase' | head -n 1) ||
  { echo "no showcase window"; cat "$work/showcase.txt"; exit 1; }
sleep 0.5
escape_ends "$window" blix_showcase "$work/showcase.txt"
[ "$(cat "$start_in/log.txt")" = "someone else's notes" ] || { echo "the showcase touched the starting folder's log.txt"; exit 1; }
written=$(find "$root" -newer "$work/stderr.txt" -print)
[ -z "$written" ] || { echo "written into the program folder: $written"; exit 1; }
echo "$kind: blix_showcase ran from the same prefix"

# Plinkadex from the same prefix. SDL turns SIGTERM into a quit request, and
# the game's shut-down writes "options.dat".
[ -x "$root/usr/bin/Plinkadex" ] && [ -d "$root/usr/lib/zeraded/plinkadex/maps" ] ||
  { echo "the Plinkadex folder is incomplete"; exit 1; }
env -u XDG_DATA_HOME HOME="$home" "${as_player[@]}" "$root/usr/bin/Plinkadex" 2>"$work/plinkadex.txt" &
pid=$!
timeout 20 xdotool search --sync --pid "$pid" --name Plinkadex >/dev/null ||
  { echo "no Plinkadex window"; cat "$work/plinkadex.txt"; exit 1; }
sleep 1
kill -TERM "$pid"
status=
for _ in $(seq 1 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && status=0 || status=$?
    break
  fi
  sleep 0.1
done
pid_left=$pid
pid=
[ -n "$status" ] || { kill -KILL "$pid_left" 2>/dev/null || true; echo "Plinkadex did not quit"; exit 1; }
[ "$status" = 0 ] || { echo "Plinkadex ended with status $status"; cat "$work/plinkadex.txt"; exit 1; }
saves="$home/.local/share/zeraded/plinkadex"
[ "$(stat -c %s "$saves/options.dat" 2>/dev/null)" = 7 ] ||
  { echo "no options in the data folder $saves"; ls -la "$saves" 2>&1; cat "$work/plinkadex.txt"; exit 1; }
written=$(find "$root" -newer "$work/stderr.txt" -print)
[ -z "$written" ] || { echo "written into the program folder: $written"; exit 1; }
echo "$kind: Plinkadex ran from the same prefix; its options are in $saves"
