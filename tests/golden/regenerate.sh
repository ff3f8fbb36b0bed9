#!/bin/sh
# Takes over a deliberate change to the example's drawing: builds, draws the example as the main job
# does (and once without its tidying boxes), and rewrites tests/golden/example.golden and
# example-plain.golden. Look at out/golden-example*.png and at the diff of the golden files before
# committing them.
set -eu
cd "$(dirname "$0")/../.."
cmake --preset default >/dev/null
cmake --build --preset default -j 4
VEVER_UPDATE_GOLDEN=1 build/tests/test_e2e --gtest_filter='ExampleGolden.*'
git --no-pager diff --stat -- tests/golden/
echo "The drawings are in out/golden-example.png and out/golden-example-plain.png"
