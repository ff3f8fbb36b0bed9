#!/bin/sh
# Set up Vever on Debian 12: install what is missing, build, then either draw the bundled
# example ("example") or run the whole test suite ("test", "test-asan").
set -eu
cd "$(dirname "$0")"
mode="${1:-example}"

packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl1-mesa-dev \
libgtest-dev libgmock-dev libbenchmark-dev fonts-noto-cjk python3 python3-ezdxf \
python3-matplotlib python3-fonttools xvfb xauth poppler-utils libzip-dev libpugixml-dev \
libxlsxwriter-dev libfreexl-dev python3-openpyxl"
[ "$mode" = "fuzz" ] && packages="$packages clang libclang-rt-14-dev"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  if [ "$(id -u)" -eq 0 ]; then as_root=""; else as_root="sudo"; fi
  $as_root apt-get update
  DEBIAN_FRONTEND=noninteractive $as_root apt-get install -y --no-install-recommends $missing
fi

jobs="$(nproc)"
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

case "$mode" in
  example)
    build default
    # The commands write beside the profile (the legend list), so they draw from a copy of the
    # example in out/ and the source tree stays as checked out.
    mkdir -p out
    rm -rf out/example-data
    cp -R examples out/example-data
    # The whole profile in one pass, then its legend, and the sheet laid out around them: the legend
    # beside the profile, the title above, the frame with its title block on the smallest paper.
    ./build/src/cli/vever run --profile out/example-data/profile/ZB1-1.PM \
      --boreholes out/example-data/boreholes \
      --set "Check1(3)=1" --set "chk_zk(11)=0" draw \
      legend-init --set "Text7(0)=龙溪水库工程" layout \
      --out out/example.dxf --png out/example.png --pdf out/example.pdf
    echo "The example profile is in out/example.dxf, out/example.png and out/example.pdf"
    ;;
  test)
    build default
    ctest --preset default -j "$jobs"
    ;;
  test-asan)
    build asan
    ctest --preset asan -j "$jobs"
    ;;
  fuzz)
    build fuzz
    echo "Fuzz targets are in build-fuzz/fuzz/"
    ;;
  *)
    echo "usage: ./setup.sh [example|test|test-asan|fuzz]" >&2
    exit 2
    ;;
esac
