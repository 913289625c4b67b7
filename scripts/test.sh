#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test: the unit
# tests first, then the tests that need a display under Xvfb. Exits non-zero
# on any failure.
#
# CXX chooses the compiler (default: the system's c++, g++ 12; CXX=clang++ for
# Debian's clang 14, with the matching C compiler unless CC is set). Each
# compiler builds in a folder of its own: BUILD_DIR defaults to build, or to
# build-clang for clang. A BUILD_DIR configured with another compiler is
# refused, never reused.
set -euo pipefail
cd "$(dirname "$0")/.."

CXX=${CXX:-}
if [ -n "$CXX" ] && [ -z "${CC:-}" ]; then
  case "$CXX" in
    *clang++*) CC=${CXX/clang++/clang} ;;
    *g++*) CC=${CXX/g++/gcc} ;;
  esac
fi
case "$(basename "${CXX:-c++}")" in
  clang*) BUILD_DIR=${BUILD_DIR:-build-clang} ;;
  *) BUILD_DIR=${BUILD_DIR:-build} ;;
esac
JOBS=${JOBS:-$(nproc)}

# The compiler a configured build folder was made with must be the one asked for.
check_build_dir_compiler() {
  local cache="$BUILD_DIR/CMakeCache.txt"
  [ -f "$cache" ] || return 0
  local configured wanted
  # Either as given (a name or a path) or as CMake found it.
  configured=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
  configured=$(command -v "$configured" || echo "$configured")
  wanted=$(command -v "${CXX:-c++}" || echo "${CXX:-c++}")
  if [ "$(readlink -f "$configured")" != "$(readlink -f "$wanted")" ]; then
    echo "scripts/test.sh: $BUILD_DIR was configured with $configured, not ${CXX:-c++}:" \
      "choose another BUILD_DIR or remove $BUILD_DIR" >&2
    exit 1
  fi
}
check_build_dir_compiler

configure_args=(-S . -B "$BUILD_DIR" -G Ninja)
if [ -n "$CXX" ]; then configure_args+=("-DCMAKE_CXX_COMPILER=$CXX"); fi
if [ -n "${CC:-}" ]; then configure_args+=("-DCMAKE_C_COMPILER=$CC"); fi
# A lean build (LEAN_BUILD=1, as .ci/run asks for its cold build): no
# benchmarks (scripts/bench.sh builds and runs them) and line tables only in
# the game library.
if [ "${LEAN_BUILD:-0}" = 1 ]; then
  configure_args+=(-DVELMORA_BUILD_BENCHMARKS=OFF -DVELMORA_GAME_DEBUG_INFO=lines)
fi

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
step "configure" cmake "${configure_args[@]}"
step "build" cmake --build "$BUILD_DIR" -j "$JOBS"
step "unit tests" ctest --test-dir "$BUILD_DIR" -L unit --output-on-failure -j "$JOBS"
# Side by side on one screen: each suite draws into a window or an offscreen
# target of its own, and those that read or steer the whole screen (the
# end-to-end tests of the program, a few others; see tests/CMakeLists.txt)
# run alone even under -j. A suite that fails is run once more (the planned
# region's picture, judged by pixels while its creatures wander, failed by a
# hair now and then). -noreset keeps the server up between clients (a reset
# in that gap makes the next test fail to open the display).
step "gl tests" xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
  ctest --test-dir "$BUILD_DIR" -L gl -E PlayProgramTest -j "$JOBS" --repeat until-pass:2 --output-on-failure
# The play suite plays a new game of one seed at the few frames a second of a
# software renderer, its creatures moving as they will: a run that a creature
# spoils (one sitting in the hole it would fill) is played once more.
step "play suite" xvfb-run -a -s "-screen 0 1280x720x24 -noreset" \
  ctest --test-dir "$BUILD_DIR" -L gl -R PlayProgramTest --repeat until-pass:2 --output-on-failure
# The region HUD's pictures are judged on a full-HD window, which needs a
# screen of that size (the suite skips itself on the smaller one above).
step "gl tests (1920 x 1080)" xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --test-dir "$BUILD_DIR" -L gl -R RegionHudOnScreen --output-on-failure
