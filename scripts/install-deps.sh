#!/usr/bin/env bash
# Installs every Debian package Velmora needs to build, run and test.
# Idempotent and non-interactive: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config ccache mold git
  # window, graphics, audio, fonts
  libsfml-dev fonts-dejavu-core
  # the package's fonts (copied by the build): a clean sans and a pixel font
  fonts-proggy
  # game controllers
  libsdl2-dev
  # GL extensions
  libglew-dev
  # rigid bodies
  libbox2d-dev
  # debug GUI
  libimgui-dev
  # JSON
  libjsoncpp-dev
  # utilities
  libboost-dev libboost-filesystem-dev libboost-thread-dev libboost-graph-dev
  # zip and deflate
  libzip-dev zlib1g-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # headless runs (the program's end-to-end tests read the screen through Xlib
  # and drive it with real key and pointer events through XTest)
  xvfb xauth libgl1-mesa-dri libx11-dev libxtst-dev
  # the play suite puts the seed it plays on the clipboard, as a player copies one
  xclip
)
# clang and its sanitizer and libFuzzer runtimes, when the build asks for it
if [[ "${CXX:-}" == *clang* ]]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
