#!/usr/bin/env bash
# The installed games, laid out as distributions lay out games: the layout,
# the desktop entries, icons, AppStream data and manual pages pass the
# distribution's own checkers, and the Debian package passes lintian without
# an error. Then an installed blix runs from a read-only prefix: its program
# folder cannot be written, so its log goes to the player's data folder, and
# Escape on the menu ends it with status 0; so does the installed showcase. The
# installed Plinkadex then runs from the same prefix and, asked to quit, keeps
# its options in the player's data folder.
# The trees are made in a temporary folder; only CMake's install manifest is
# left in the build folder.
#   installed_games.sh install BUILD_DIR   tree from `cmake --install BUILD_DIR --prefix ...`
#   installed_games.sh deb BUILD_DIR       tree unpacked from the Debian package `cpack -G DEB` makes
# Needs a display (xvfb-run) to start the games; without one it checks the
# files only and reports a skip (status 77).
set -euo pipefail
kind=$1
build=$(cd "$2" && pwd)

for tool in desktop-file-validate appstreamcli lintian man identify; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (deps/install.txt)"; exit 1; }
done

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
usr="$root/usr"

case "$kind" in
  install)
    cmake --install "$build" --prefix "$usr" >/dev/null
    # A prefix install keeps links in bin/ to the programs in games/.
    for name in blix blix_showcase Plinkadex; do
      [ "$(readlink "$usr/bin/$name")" = "../games/$name" ] || { echo "bin/$name is not a link to ../games/$name"; exit 1; }
    done ;;
  deb)
    cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null
    deb=$(ls "$work"/package/*.deb)
    # Every error lintian finds fails the test; its warnings are listed in the README.
    status=0
    lintian "$deb" >"$work/lintian.txt" 2>&1 || status=$?
    cat "$work/lintian.txt"
    [ "$status" = 0 ] && ! grep -q '^E: ' "$work/lintian.txt" || { echo "lintian reports errors (status $status)"; exit 1; }
    ! dpkg-deb -c "$deb" | grep -q ' \./usr/bin/blix' || { echo "the package has /usr/bin links"; exit 1; }
    dpkg-deb -x "$deb" "$root" ;;
  *) echo "unknown kind $kind"; exit 2 ;;
esac

# The layout: programs through games/, their real files and the collision
# library below lib/games/zeraded/, data below share/games/zeraded/.
for f in games/blix games/blix_showcase games/Plinkadex; do
  [ -L "$usr/$f" ] || { echo "usr/$f is not a link"; exit 1; }
done
for f in lib/games/zeraded/blix/blix lib/games/zeraded/blix/blix_showcase lib/games/zeraded/plinkadex/Plinkadex bin/xinfo; do
  [ -f "$usr/$f" ] && [ -x "$usr/$f" ] || { echo "usr/$f is not an installed program"; exit 1; }
done
for f in lib/games/zeraded/blix/dll/Quarvik_C_dll.so share/games/zeraded/blix/media/Maps/plocha/UVOD.bmp \
         share/games/zeraded/plinkadex/sprites/hud.bmp share/games/zeraded/plinkadex/maps \
         share/doc/zeraded/copyright share/doc/zeraded/changelog.gz; do
  [ -e "$usr/$f" ] || { echo "usr/$f is missing"; ls -R "$usr" | head -40; exit 1; }
done
[ -z "$(find "$usr/lib" -name media -o -name sprites)" ] || { echo "data below lib/"; exit 1; }

# Desktop entries, icons, AppStream data.
for id in invalid.zeraded.blix invalid.zeraded.blix_showcase invalid.zeraded.plinkadex; do
  desktop-file-validate "$usr/share/applications/$id.desktop" || { echo "$id.desktop is not valid"; exit 1; }
  for size in 16 32 48 64 128 256; do
    icon="$usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ "$(identify -format '%m %w %h' "$icon" 2>/dev/null)" = "PNG $size $size" ] || { echo "no $size px icon $icon"; exit 1; }
  done
done
grep -q '^Exec=blix /E$' "$usr/share/applications/invalid.zeraded.blix.desktop" || { echo "no editors action"; exit 1; }
for id in invalid.zeraded.blix invalid.zeraded.plinkadex; do
  appstreamcli validate --no-net "$usr/share/metainfo/$id.metainfo.xml" || { echo "$id.metainfo.xml is not valid"; exit 1; }
done

# Each manual page renders without a warning, as lintian renders them.
for page in man6/blix.6.gz man6/blix_showcase.6.gz man6/Plinkadex.6.gz man1/xinfo.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$usr/share/man/$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$page: $warnings"; exit 1; }
done
LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$usr/share/man/man6/blix.6.gz" | grep -q 'two-player 3D arena bomb game' ||
  { echo "man -l does not show blix(6)"; exit 1; }
echo "$kind: layout, desktop entries, icons, AppStream data and manual pages checked"

[ -n "${DISPLAY:-}" ] || { echo "no display: the games were not started"; exit 77; }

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
  "$usr/games/blix" 2>"$work/stderr.txt" &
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
env -u XDG_DATA_HOME HOME="$home" "${as_player[@]}" "$usr/games/blix_showcase" 2>"$work/showcase.txt" &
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
env -u XDG_DATA_HOME HOME="$home" "${as_player[@]}" "$usr/games/Plinkadex" 2>"$work/plinkadex.txt" &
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
[ "$(stat -c %s "$saves/options.dat" 2>/dev/null)" = 16 ] ||
  { echo "no options.dat of 16 bytes in the data folder $saves"; ls -la "$saves" 2>&1; cat "$work/plinkadex.txt"; exit 1; }
written=$(find "$root" -newer "$work/stderr.txt" -print)
[ -z "$written" ] || { echo "written into the program folder: $written"; exit 1; }
echo "$kind: Plinkadex ran from the same prefix; its options are in $saves"
