#!/usr/bin/env bash
# Builds the game and its default package, then starts it from build/bin
# (where the package sits beside the executable). Arguments are passed on to
# the game (for example --portable, --low, --debug).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
scripts/install-deps.sh
cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR"

GAME="$BUILD_DIR/bin/velmora"
if [ ! -x "$GAME" ]; then
  echo "The build did not produce $GAME." >&2
  exit 1
fi
if [ ! -e "$BUILD_DIR/bin/data.dat" ] && [ ! -e "$BUILD_DIR/bin/data/package.json" ]; then
  echo "Note: the default resource package ($BUILD_DIR/bin/data) has not been built; the game will not find its content." >&2
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # The whole path, so that the line works from any folder.
  GAME="$(cd "$(dirname "$GAME")" && pwd)/$(basename "$GAME")"
  cat <<MSG
Velmora needs a display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty).
Run it from a desktop session, or on a virtual display:

  xvfb-run -a -s "-screen 0 1280x720x24" $GAME

(xvfb-run comes with the xvfb package that scripts/install-deps.sh installs.)
MSG
  exit 0
fi

cd "$BUILD_DIR/bin"
exec ./velmora "$@"
