#!/usr/bin/env bash
# Plays the play suite (PlayProgramTest) again and again, pinned to given
# cores, and prints each run's result and the passes: a way to see whether it
# holds on a slow or busy machine.
#
#   scripts/play-soak.sh RUNS CORES[:CORES...]
#
#   RUNS    how many runs on each set of cores
#   CORES   the cores one suite runs on (taskset's list: 0,1 or 2-3); several
#           sets, separated by ':', each play side by side, each on an X
#           screen of its own (the suite reads the whole screen)
#
# Examples: scripts/play-soak.sh 10 0,1          (ten runs on cores 0 and 1)
#           scripts/play-soak.sh 1 0,1:2,3:4,5   (three suites at once)
#
# Each run's output and pictures are kept in $BUILD_DIR/play-soak/SET-RUN/.
# Builds nothing: build the tree first (scripts/test.sh or cmake --build).
# BUILD_DIR (default: build) chooses the build folder; FIRST_DISPLAY
# (default: 90) the first X display number tried (the next free one is
# taken for each set). Exits 1 when a run failed.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  sed -n '6,13s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

[ $# -eq 2 ] || usage
RUNS=$1
[[ "$RUNS" =~ ^[1-9][0-9]*$ ]] || usage
IFS=: read -ra SETS <<<"$2"
[ ${#SETS[@]} -gt 0 ] || usage

BUILD_DIR=${BUILD_DIR:-build}
SUITE=$(readlink -f "$BUILD_DIR/tests/test_main_gl" 2>/dev/null || true)
if [ ! -x "$SUITE" ]; then
  echo "play-soak: $BUILD_DIR/tests/test_main_gl is not built" >&2
  exit 1
fi
OUT=$(readlink -f "$BUILD_DIR")/play-soak
rm -rf "$OUT"
mkdir -p "$OUT"

# A display number no X server holds now.
free_display() {
  local n=$1
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  echo "$n"
}

# One set of cores: its own X screen, then RUNS plays one after another.
soak_set() {
  local index=$1 cores=$2 display=$3 run folder start status
  Xvfb ":$display" -screen 0 1280x720x24 -noreset -nolisten tcp >"$OUT/xvfb-$index.log" 2>&1 &
  local xvfb=$!
  sleep 2
  for ((run = 1; run <= RUNS; run++)); do
    folder="$OUT/$index-$run"
    mkdir -p "$folder"
    start=$SECONDS
    if (cd "$folder" && DISPLAY=":$display" taskset -c "$cores" "$SUITE" \
          --gtest_filter='PlayProgramTest.*' >output.txt 2>&1); then
      status=pass
    else
      status=FAIL
    fi
    echo "$status" >"$folder/result"
    echo "play-soak: cores $cores run $run: $status in $((SECONDS - start)) s" \
      "$(grep -m1 -o 'play_program_gltest.cpp:[0-9]*: Failure' "$folder/output.txt" || true)"
  done
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}

display=${FIRST_DISPLAY:-90}
pids=()
for i in "${!SETS[@]}"; do
  display=$(free_display "$display")
  soak_set "$i" "${SETS[$i]}" "$display" &
  pids+=($!)
  display=$((display + 1))
  sleep 1  # lets the server take its lock before the next set looks for one
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

passed=$(grep -lx pass "$OUT"/*/result 2>/dev/null | wc -l)
failed=$(grep -lx FAIL "$OUT"/*/result 2>/dev/null | wc -l)
echo "play-soak: $passed passed, $failed failed (outputs in $OUT)"
[ "$failed" -eq 0 ]
