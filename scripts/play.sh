#!/usr/bin/env bash
# Builds the game and starts it with the built-in default package. Arguments
# are passed on to the game (for example --portable).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR"

GAME="$BUILD_DIR/src/velmora"
if [ ! -x "$GAME" ]; then
  echo "Velmora does not start yet: the program's entry is still being built (see README.md)."
  exit 0
fi
exec "$GAME" "$@"
