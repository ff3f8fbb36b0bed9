#!/bin/sh
# CI: builds the fuzz programs and runs each from its corpus for a few thousand inputs (FUZZ_RUNS,
# default 3000), four at a time; fails on any crash, hang, memory blow-up or leak.
set -eu
cd "$(dirname "$0")/.."
./setup.sh fuzz
RUNS="${FUZZ_RUNS:-3000}" ./fuzz/run_all.sh "${FUZZ_SECONDS:-300}" "${FUZZ_JOBS:-4}"
