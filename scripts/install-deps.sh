#!/usr/bin/env bash
# Installs the Debian packages a set needs; packages already present are skipped.
#   bash scripts/install-deps.sh        everything: builds, tests, fuzzing, benchmarks, asset tools
#   bash scripts/install-deps.sh play   only what building and playing the game needs
# Waits for another package manager to finish instead of failing on its lock.
set -euo pipefail

# Build the game and run it: compiler, libraries, Qt with its QML modules, sound playback.
play_packages=(
  build-essential cmake ninja-build pkg-config
  nlohmann-json3-dev libboost-dev libboost-system-dev libssl-dev
  libcurl4-openssl-dev libzip-dev libsqlite3-dev libsodium-dev libutf8proc-dev
  qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qml6-module-qtquick
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-templates qml6-module-qtqml-workerscript qml6-module-qtmultimedia
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
)
# The rest: format check, fuzzing (clang), tests and benchmarks, offscreen screenshots, the sound
# and art tools, the TLS conformance test's certificates.
test_packages=(
  git clang clang-format clang-16 libclang-rt-16-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth imagemagick espeak-ng sox fonts-wqy-microhei openssl
)

case "${1:-all}" in
  play) packages=("${play_packages[@]}") ;;
  all) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [play|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo > /dev/null || { echo "install-deps: installing ${missing[*]} needs root, and sudo is missing" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
lock_wait=600 # seconds

echo "install-deps: installing ${missing[*]}"
# apt-get update takes the package lists' lock, which DPkg::Lock::Timeout does not cover: retry
# while another package manager holds it.
deadline=$((SECONDS + lock_wait))
until output=$("${sudo[@]}" apt-get update -q 2>&1); do
  if ! grep -q 'Could not get lock' <<< "$output" || [ $SECONDS -ge $deadline ]; then
    echo "$output" | tail -n 5 >&2
    echo "install-deps: apt-get update failed (see above)" >&2
    exit 1
  fi
  [ -n "${waited:-}" ] || echo "install-deps: waiting for another package manager to finish"
  waited=1
  sleep 5
done
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$lock_wait install -y -q --no-install-recommends "${missing[@]}"
