#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test: the unit
# tests first, then the tests that need a display under Xvfb. Exits non-zero
# on any failure. BUILD_DIR (default: build) chooses the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}

step() {
  local name=$1
  shift
  local start=$SECONDS
  echo "==> $name"
  "$@"
  echo "==> $name took $((SECONDS - start)) s"
}

export ALSOFT_DRIVERS=null   # audio never needs a sound card in tests

step "install" scripts/install-deps.sh
step "configure" cmake -S . -B "$BUILD_DIR" -G Ninja
step "build" cmake --build "$BUILD_DIR" -j "$JOBS"
step "unit tests" ctest --test-dir "$BUILD_DIR" -L unit --output-on-failure -j "$JOBS"
# One test at a time: the end-to-end tests read the whole virtual screen.
# -noreset keeps the server up between clients (a reset in that gap makes
# the next test fail to open the display).
step "gl tests" xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
  ctest --test-dir "$BUILD_DIR" -L gl --output-on-failure
