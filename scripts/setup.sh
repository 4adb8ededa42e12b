#!/usr/bin/env bash
# Installs the Debian packages listed in deps/*.txt that are missing, then
# configures and builds the project (programs, media, tests) in build/.
# Safe to run again: nothing is installed or rebuilt when nothing changed.
#   ZERADED_SANITIZE=1  build with ASan + UBSan in build-asan/ instead
#   ZERADED_FUZZ=1      also build the libFuzzer targets with clang in build-fuzz/
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

mapfile -t wanted < <(sed 's/#.*//' "$root"/deps/*.txt | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" = 0 ] || sudo=sudo
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs=$(nproc)
fuzz_args=()
if [ "${ZERADED_FUZZ:-0}" = 1 ] && [ -f "$root/fuzz/CMakeLists.txt" ]; then
  cmake -S "$root/fuzz" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
  cmake --build "$root/build-fuzz" -j "$jobs"
  fuzz_args=(-DZERADED_FUZZ_BIN_DIR="$root/build-fuzz/bin")
fi

build="$root/build"
extra=()
if [ "${ZERADED_SANITIZE:-0}" = 1 ]; then
  build="$root/build-asan"
  extra=(-DZERADED_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
fi
cmake -S "$root" -B "$build" -G Ninja -DZERADED_WERROR=ON "${extra[@]}" "${fuzz_args[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
