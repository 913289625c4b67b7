#!/usr/bin/env bash
# Builds the benchmarks and runs every benchmark executable of build/bench/
# under one Xvfb server, each pinned to a core of its own, then prints one
# table of every benchmark's figure beside its target (tools/benchtable).
#
#   scripts/bench.sh [--full] [--cores LIST] [--filter REGEX]
#
#   --full          the benchmarks' own settings; the default is a quick run
#                   (a short minimum time, one repetition where a benchmark
#                   does not fix its own, VELMORA_BENCH_QUICK=1 for the fixed
#                   counts that take minutes)
#   --cores LIST    the cores to run on, e.g. 2,3 or 4-7: one executable at a
#                   time on each; default every core this shell may use, at
#                   most one per executable
#   --filter REGEX  only the benchmarks that match (--benchmark_filter);
#                   executables without a match are skipped
#
# The reports and each executable's output go to $BUILD_DIR/bench-reports/.
# Exits 1 when a benchmark failed (an error, a crash, a non-zero exit), 0
# otherwise: missed targets are marked MISS in the table but do not fail the
# run. BUILD_DIR (default: build) chooses the build folder, JOBS the build's
# parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
REPORTS=$BUILD_DIR/bench-reports

usage() {
  sed -n '6,16s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

# "0-2,6" -> "0 1 2 6"
expand_cores() {
  local part i
  local -a parts out=()
  IFS=, read -ra parts <<<"$1"
  for part in "${parts[@]}"; do
    if [[ $part =~ ^([0-9]+)-([0-9]+)$ ]]; then
      for ((i = BASH_REMATCH[1]; i <= BASH_REMATCH[2]; i++)); do out+=("$i"); done
    elif [[ $part =~ ^[0-9]+$ ]]; then
      out+=("$part")
    else
      echo "bench.sh: not a list of cores: $1" >&2
      exit 2
    fi
  done
  echo "${out[@]}"
}

full=0
cores=""
filter=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --full) full=1 ;;
    --cores) [[ $# -ge 2 ]] || usage; cores=$2; shift ;;
    --cores=*) cores=${1#--cores=} ;;
    --filter) [[ $# -ge 2 ]] || usage; filter=$2; shift ;;
    --filter=*) filter=${1#--filter=} ;;
    *) usage ;;
  esac
  shift
done

echo "==> build"
cmake -S . -B "$BUILD_DIR" -G Ninja >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target velmora_benchmarks

flags=()
if [[ $full -eq 0 ]]; then
  flags+=(--benchmark_min_time=0.05 --benchmark_repetitions=1)
  export VELMORA_BENCH_QUICK=1
else
  unset VELMORA_BENCH_QUICK
fi
[[ -n $filter ]] && flags+=("--benchmark_filter=$filter")
export ALSOFT_DRIVERS=null  # audio never needs a sound card here

executables=()
for exe in "$BUILD_DIR"/bench/bench_*; do
  [[ -f $exe && -x $exe ]] || continue
  if [[ -n $filter ]] && [[ -z $("$exe" --benchmark_list_tests=true "--benchmark_filter=$filter" 2>/dev/null) ]]; then
    continue
  fi
  executables+=("$exe")
done
if [[ ${#executables[@]} -eq 0 ]]; then
  echo "bench.sh: no benchmark${filter:+ matches $filter}" >&2
  exit 2
fi

if [[ -z $cores ]]; then
  cores=$(taskset -pc $$ | sed 's/.*: //')
  read -ra core_list <<<"$(expand_cores "$cores")"
  core_list=("${core_list[@]:0:${#executables[@]}}")
else
  read -ra core_list <<<"$(expand_cores "$cores")"
fi

rm -rf "$REPORTS"
mkdir -p "$REPORTS"

# One display for every executable; -noreset keeps it up between clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$REPORTS/display" 2>"$REPORTS/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [[ -s $REPORTS/display ]] && break
  if ! kill -0 "$xvfb" 2>/dev/null; then
    echo "bench.sh: Xvfb did not start:" >&2
    cat "$REPORTS/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
[[ -s $REPORTS/display ]] || { echo "bench.sh: Xvfb gave no display" >&2; exit 1; }
display=$(head -n 1 "$REPORTS/display")
export DISPLAY=":$display"

run_one() {
  local exe=$1 core=$2
  local name start rc=0
  name=$(basename "$exe")
  start=$SECONDS
  taskset -c "$core" "$exe" "${flags[@]}" "--benchmark_out=$REPORTS/$name.json" --benchmark_out_format=json \
    >"$REPORTS/$name.log" 2>&1 || rc=$?
  echo "$rc" >"$REPORTS/$name.status"
  echo "==> $name on core $core: $((SECONDS - start)) s$([[ $rc -eq 0 ]] || echo ", exit status $rc")"
}

echo "==> ${#executables[@]} executables on cores ${core_list[*]}$([[ $full -eq 1 ]] && echo ", full settings" || echo ", quick")"
started=$SECONDS
declare -A running=()  # core -> the pid of its executable
for exe in "${executables[@]}"; do
  core=""
  while [[ -z $core ]]; do
    for c in "${core_list[@]}"; do
      if [[ -z ${running[$c]:-} ]] || ! kill -0 "${running[$c]}" 2>/dev/null; then
        core=$c
        break
      fi
    done
    [[ -n $core ]] || wait -n 2>/dev/null || true
  done
  run_one "$exe" "$core" &
  running[$core]=$!
done
for pid in "${running[@]}"; do wait "$pid" 2>/dev/null || true; done
echo "==> benchmarks took $((SECONDS - started)) s"

table_args=()
for exe in "${executables[@]}"; do
  name=$(basename "$exe")
  status=$(cat "$REPORTS/$name.status" 2>/dev/null || echo "unknown")
  [[ $status == 0 ]] || table_args+=(--failed "$name=exit status $status (see $REPORTS/$name.log)")
  table_args+=("$REPORTS/$name.json")
done
echo
status=0
"$BUILD_DIR/tools/velmora_benchtable" "${table_args[@]}" || status=$?
exit "$status"
