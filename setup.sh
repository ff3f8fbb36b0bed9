#!/bin/sh
# Set up Vever on Debian 12: install what is missing, build, then either draw the bundled
# example ("example"), run the whole test suite ("test", "test-asan"), build the Debian package
# into out/ ("package") or check the installed program and the package ("test-install").
set -eu
cd "$(dirname "$0")"
mode="${1:-example}"

packages="cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl1-mesa-dev \
libgtest-dev libgmock-dev libbenchmark-dev fonts-noto-cjk python3 python3-ezdxf \
python3-matplotlib python3-fonttools clang-format clang-tidy xvfb xauth poppler-utils libzip-dev libpugixml-dev \
libxlsxwriter-dev libfreexl-dev libpng-dev python3-openpyxl"
[ "$mode" = "fuzz" ] && packages="$packages clang libclang-rt-14-dev"
case "$mode" in package | test-install) packages="$packages dpkg-dev binutils desktop-file-utils libxml2-utils" ;; esac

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
  # VEVER_WERROR=1 (set by CI) turns compiler warnings into errors.
  cmake --preset "$1" -DVEVER_WERROR="$([ "${VEVER_WERROR:-0}" = 1 ] && echo ON || echo OFF)" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}
# The .deb of the default build, from its install rules, in out/; its file name on stdout.
package() {
  rm -rf build/package
  cpack --config build/CPackConfig.cmake -B build/package >&2
  mkdir -p out
  for deb in build/package/*.deb; do
    cp "$deb" out/
    echo "out/$(basename "$deb")"
  done
}

case "$mode" in
  example)
    build default
    # The commands write beside the profile (the legend list), so they draw from a copy of the
    # example in out/ and the source tree stays as checked out.
    mkdir -p out
    rm -rf out/example-data
    cp -R examples out/example-data
    # First the lines between the holes proposed from the holes (interpret; the three --yes
    # replace the hand-typed weathering limits of the copy). Then the whole profile in one pass,
    # with those lines, the hatched units and their codes (chk_js), the texts beside the columns
    # kept apart (chk_pb(0)) and the reservoir levels drawn between the banks (chk_pb(1)), then
    # its legend, the title-block boxes from the profile, and the sheet laid out around them: the
    # legend beside the profile, the title above, the frame with its title block on the smallest
    # paper. Each kind on a layer of its own (chk_tc), and the pictures in the "print" plot style,
    # so yellow lines and texts read on white paper.
    ./build/src/cli/vever run --profile out/example-data/profile/ZB1-1.PM \
      --boreholes out/example-data/boreholes --yes --yes --yes interpret \
      --set "chk_js(0)=1" --set "chk_js(1)=1" --set "chk_js(2)=1" --set "chk_js(3)=1" \
      --set "Check1(3)=1" --set "chk_tc=1" --set "chk_pb(0)=1" --set "chk_pb(1)=1" draw \
      legend-init title-init --set "Text7(0)=龙溪水库工程" layout \
      --plot-style print --out out/example.dxf --png out/example.png --pdf out/example.pdf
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
  package)
    build default
    deb="$(package)"
    dpkg-deb -I "$deb"
    echo "The package is $deb"
    ;;
  test-install)
    build default
    tests/install/staged_install.sh build "$(package)"
    ;;
  fuzz)
    build fuzz
    echo "Fuzz targets are in build-fuzz/fuzz/"
    ;;
  *)
    echo "usage: ./setup.sh [example|test|test-asan|package|test-install|fuzz]" >&2
    exit 2
    ;;
esac
