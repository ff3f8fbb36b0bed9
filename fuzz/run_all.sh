#!/bin/bash
# Runs every fuzz program of build-fuzz/fuzz/ for SECONDS from its corpus, JOBS processes at a time
# (default 6), and prints the runs per second, the total runs and the corpus reached by each. The
# corpus is copied to a scratch folder first, so the inputs a run finds do not land in the
# repository (the scratch folder is kept when something failed, with KEEP=1 and with OUT). Fails
# when any program crashed, hung (longer than TIMEOUT seconds on one input, default 10), ran out of
# memory or leaked. A TERM or INT signal to this script stops the run: every program is
# interrupted, prints its figures, and the table is printed as for a finished run ("stopped").
#
#   fuzz/run_all.sh 60          every program for a minute, six at a time
#   RUNS=3000 fuzz/run_all.sh 300 4    at most 3000 inputs each (the CI smoke run)
#   TARGETS="fuzz_dxf fuzz_export" fuzz/run_all.sh 600 2
#   RUNS=10000000 WORKERS="fuzz_dxf=2" OUT=/somewhere fuzz/run_all.sh 3600 6
#
# WORKERS gives a program several processes on one shared corpus ("name=N ...", default 1 each);
# RUNS is then shared between them, and their runs are summed. The processes are started in the
# order of TARGETS, so a list that begins with the fast programs finishes those first. OUT keeps
# everything (corpus, logs, inputs found) in that folder instead of a scratch folder; BUILD picks
# the build folder (default build-fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: fuzz/run_all.sh SECONDS [JOBS]}"
jobs="${2:-6}"
timeout="${TIMEOUT:-10}"
bin="${BUILD:-build-fuzz}/fuzz"
[ -d "$bin" ] || { echo "no $bin: build first with ./setup.sh fuzz" >&2; exit 2; }
targets="${TARGETS:-$(find "$bin" -maxdepth 1 -type f -perm -u+x -name 'fuzz_*' -printf '%f\n' | sort)}"
[ -n "$targets" ] || { echo "no fuzz programs in $bin" >&2; exit 2; }

if [ -n "${OUT:-}" ]; then
  mkdir -p "$OUT"
  scratch="$(cd "$OUT" && pwd)"
else
  base="$( [ -d /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}" )"
  scratch="$(mktemp -d "$base/vever-fuzz-run-XXXXXX")"
fi
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

workers_of() {
  local entry
  for entry in ${WORKERS:-}; do
    [ "${entry%%=*}" = "$1" ] && { echo "${entry#*=}"; return; }
  done
  echo 1
}

# One process of a program; the exit status goes into a file beside its log.
run_one() {
  local name="$1" worker="$2" count="$3"
  local dir="$scratch/$name"
  set -- -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$dir/artifacts/"
  [ -n "${RUNS:-}" ] && set -- "$@" -runs="$(((RUNS + count - 1) / count))"
  local status=0 start="$SECONDS"
  "$bin/$name" "$@" "$dir/corpus" >"$dir/log.$worker" 2>&1 &
  echo $! >"$dir/pid.$worker"
  wait $! || status=$?
  echo "$((SECONDS - start))" >"$dir/seconds.$worker"
  echo "$status" >"$dir/status.$worker"
  echo "  done: $name worker $worker (exit $status)"
}

echo "Fuzzing $(echo $targets | wc -w) programs for up to ${seconds}s each, $jobs processes at a time, in $scratch"
for name in $targets; do
  mkdir -p "$scratch/$name/corpus" "$scratch/$name/artifacts"
  rm -f "$scratch/$name"/log.* "$scratch/$name"/status.* "$scratch/$name"/pid.* "$scratch/$name"/seconds.*
  [ -d "fuzz/corpus/$name" ] && cp -R "fuzz/corpus/$name/." "$scratch/$name/corpus/"
done
# A stop: no program is started any more, the running ones are interrupted (libFuzzer prints its
# figures and exits with 72), and the table follows.
stopped=0
stop() {
  stopped=1
  # (Programs that have finished are gone: a failed kill is no error.)
  if [ -n "${queue:-}" ]; then kill -TERM "$queue" 2>/dev/null || true; fi
  local file
  for file in "$scratch"/*/pid.*; do
    if [ -f "$file" ]; then kill -INT "$(cat "$file")" 2>/dev/null || true; fi
  done
}
trap stop TERM INT
for name in $targets; do
  count="$(workers_of "$name")"
  for worker in $(seq 1 "$count"); do echo "$name $worker $count"; done
done | {
  trap 'exit 0' TERM
  running=0
  while read -r name worker count; do
    run_one "$name" "$worker" "$count" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n 2>/dev/null || true
      running=$((running - 1))
    fi
  done
  wait
} &
queue=$!
while kill -0 "$queue" 2>/dev/null; do wait "$queue" || true; done
# Until every program has written its figures (after a stop, one that started as the stop came
# is interrupted too).
for file in "$scratch"/*/pid.*; do
  [ -f "$file" ] || continue
  while [ ! -f "${file/pid./status.}" ]; do
    if [ "$stopped" = 1 ]; then kill -INT "$(cat "$file")" 2>/dev/null || true; fi
    sleep 1
  done
done

# The sum (or with "mean", the mean) over the workers of a number of their final statistics.
sum_stat() {
  local dir="$1" key="$2" how="${3:-sum}"
  cat "$dir"/log.* 2>/dev/null | sed -n "s/^stat::$key: *//p" |
    awk -v how="$how" '{ s += $1; n += 1 } END { print (how == "mean" && n ? int(s / n) : s + 0) }'
}

failed=0
printf '%-22s %12s %14s %8s %14s  %s\n' target runs/s/core runs seconds corpus result
for name in $targets; do
  dir="$scratch/$name"
  if ! ls "$dir"/status.* >/dev/null 2>&1; then
    # Never started (a stop came first) or never finished.
    printf '%-22s %12s %14s %8s %14s  %s\n' "$name" - - - - "not run"
    [ "$stopped" = 1 ] || failed=1
    continue
  fi
  runs="$(sum_stat "$dir" number_of_executed_units)"
  speed="$(sum_stat "$dir" average_exec_per_sec mean)"
  took="$(cat "$dir"/seconds.* 2>/dev/null | sort -n | tail -n 1)"
  corpus="$(find "$dir/corpus" -type f -printf '%s\n' | awk '{ s += $1; n += 1 } END { printf "%d/%dK", n, s / 1024 }')"
  # 72: interrupted by a stop.
  status="$(cat "$dir"/status.* 2>/dev/null | sort -u | grep -v '^0$' | grep -v '^72$' | tr '\n' ' ' || true)"
  found="$(ls "$dir/artifacts" 2>/dev/null | tr '\n' ' ')"
  result=ok
  grep -qx 72 "$dir"/status.* 2>/dev/null && result=stopped
  if [ -n "$status" ] || [ -n "$found" ]; then
    result="FAILED (exit ${status:-0}) ${found:-see $dir/log.*}"
    failed=1
  fi
  printf '%-22s %12s %14s %8s %14s  %s\n' "$name" "${speed:-?}" "${runs:-?}" "${took:-?}" "$corpus" "$result"
done

if [ "$failed" -ne 0 ]; then
  echo "Something failed: the logs and the inputs are in $scratch" >&2
  exit 1
fi
if [ -n "${OUT:-}" ] || [ "${KEEP:-0}" = 1 ]; then echo "Kept $scratch"; else rm -rf "$scratch"; fi
