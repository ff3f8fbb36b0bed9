#!/bin/bash
# Runs every fuzz program of build-fuzz/fuzz/ for SECONDS from its corpus, JOBS programs at a time
# (default 6), and prints the runs per second and the total runs of each. The corpus is copied to
# a scratch folder first, so the inputs a run finds do not land in the repository (the scratch
# folder is kept when something failed, and with KEEP=1). Fails when any program crashed, hung
# (longer than TIMEOUT seconds on one input, default 10), ran out of memory or leaked.
#
#   fuzz/run_all.sh 60          every program for a minute, six at a time
#   RUNS=3000 fuzz/run_all.sh 300 4    at most 3000 inputs each (the CI smoke run)
#   TARGETS="fuzz_dxf fuzz_export" fuzz/run_all.sh 600 2
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: fuzz/run_all.sh SECONDS [JOBS]}"
jobs="${2:-6}"
timeout="${TIMEOUT:-10}"
bin="build-fuzz/fuzz"
[ -d "$bin" ] || { echo "no $bin: build first with ./setup.sh fuzz" >&2; exit 2; }
targets="${TARGETS:-$(find "$bin" -maxdepth 1 -type f -perm -u+x -name 'fuzz_*' -printf '%f\n' | sort)}"
[ -n "$targets" ] || { echo "no fuzz programs in $bin" >&2; exit 2; }

base="$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}" )"
scratch="$(mktemp -d "$base/vever-fuzz-run-XXXXXX")"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# One program: its corpus copied, then one libFuzzer process; the exit status goes into a file.
run_one() {
  name="$1"
  mkdir -p "$scratch/$name/corpus" "$scratch/$name/artifacts"
  [ -d "fuzz/corpus/$name" ] && cp -R "fuzz/corpus/$name/." "$scratch/$name/corpus/"
  set -- -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$scratch/$name/artifacts/"
  [ -n "${RUNS:-}" ] && set -- "$@" -runs="$RUNS"
  status=0
  "$bin/$name" "$@" "$scratch/$name/corpus" >"$scratch/$name/log" 2>&1 || status=$?
  echo "$status" >"$scratch/$name/status"
  echo "  done: $name (exit $status)"
}

echo "Fuzzing $(echo $targets | wc -w) programs for up to ${seconds}s each, $jobs at a time, in $scratch"
export scratch seconds timeout bin
for name in $targets; do echo "$name"; done | {
  running=0
  while read -r name; do
    run_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n 2>/dev/null || true
      running=$((running - 1))
    fi
  done
  wait
}

failed=0
printf '%-22s %12s %14s %8s  %s\n' target runs/s runs seconds result
for name in $targets; do
  log="$scratch/$name/log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  took="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -n 1)"
  status="$(cat "$scratch/$name/status" 2>/dev/null || echo 99)"
  found="$(ls "$scratch/$name/artifacts" 2>/dev/null | tr '\n' ' ')"
  result=ok
  if [ "$status" != 0 ] || [ -n "$found" ]; then
    result="FAILED (exit $status) ${found:-see $log}"
    failed=1
  fi
  printf '%-22s %12s %14s %8s  %s\n' "$name" "${speed:-?}" "${runs:-?}" "${took:-?}" "$result"
done

if [ "$failed" -ne 0 ]; then
  echo "Something failed: the logs and the inputs are in $scratch" >&2
  exit 1
fi
[ "${KEEP:-0}" = 1 ] && echo "Kept $scratch" || rm -rf "$scratch"
