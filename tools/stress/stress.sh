#!/usr/bin/env bash
# Runs a test suite again and again while tools/stress/load.js keeps every
# core busy, and prints per run: pass or fail, duration and the load.
#   stress.sh browser RUNS FILES   the browser suite, FILES test files at once
#   stress.sh desktop RUNS FILES   the desktop suite, FILES test files at once,
#                                  each file on an X server of its own
# STRESS_LOAD_THREADS sets how many threads spin (every core by default; 0
# when another stress run keeps the machine busy already).
set -uo pipefail
cd "$(dirname "$0")/../.."
suite=$1 runs=$2 files=$3
log_dir=build/stress/$suite
mkdir -p "$log_dir"

load_pid=
if [ "${STRESS_LOAD_THREADS:-}" != 0 ]; then
  node tools/stress/load.js ${STRESS_LOAD_THREADS:-} &
  load_pid=$!
  trap 'kill "$load_pid" 2>/dev/null' EXIT
fi

desktop_file() {
  # One X server per file: the window tests move the pointer and take the
  # focus. Each file looks for a free display from a number of its own, so
  # that files started at the same moment do not take the same one.
  # -noreset: an X server resets when its last client ends, and a program
  # that connects during that reset cannot open the display.
  local index=$1 file=$2
  xvfb-run -a -n $((400 + 10 * index)) -s "-screen 0 1920x1200x24 -noreset" node --test --test-timeout=1200000 "$file"
}
export -f desktop_file

passed=0
for i in $(seq 1 "$runs"); do
  log=$log_dir/run-$i.log
  start=$(date +%s)
  case $suite in
    browser) node --test --test-concurrency="$files" --test-timeout=2400000 tests/browser/*.test.js >"$log" 2>&1 ;;
    desktop) ls native/tests/desktop/*.test.js | nl -v0 | xargs -P "$files" -L1 bash -c 'desktop_file "$0" "$1"' >"$log" 2>&1 ;;
    *) echo "stress: unknown suite $suite" >&2; exit 2 ;;
  esac
  rc=$?
  took=$(($(date +%s) - start))
  [ $rc = 0 ] && { result=pass; passed=$((passed + 1)); } || result=FAIL
  echo "stress $suite run $i/$runs: $result in ${took} s, load average $(cut -d' ' -f1-3 /proc/loadavg) (log $log)"
done
echo "stress $suite: $passed of $runs runs passed"
[ "$passed" = "$runs" ]
