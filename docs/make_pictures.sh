#!/bin/sh
# Draws the guide's pictures (docs/images/*.png) with Vever itself from a copy of the example, so
# they show what the program draws today: the whole sheet, a close-up of one busy column and the
# windows. Needs a build (default: build/), pdftoppm (poppler-utils) and, for the window
# pictures, xvfb-run.
#   docs/make_pictures.sh [BUILD_DIR]
set -eu
docs="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$docs")"
build="${1:-$root/build}"
vever="$build/src/cli/vever"
images="$docs/images"
[ -x "$vever" ] || { echo "no vever in $build: build first" >&2; exit 2; }
command -v pdftoppm >/dev/null || { echo "pdftoppm is missing (apt install poppler-utils)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -R "$root/examples" "$work/data"
mkdir -p "$images"

# The main job of the example, as in ./setup.sh example; the corner and size of the sheet are
# printed, so the close-up is cut from the true-scale PDF (1 drawing unit = 1 mm).
"$vever" run --settings "$work/settings.ini" \
  --profile "$work/data/profile/ZB1-1.PM" --boreholes "$work/data/boreholes" \
  --set "Check1(3)=1" --set "chk_zk(11)=0" draw \
  legend-init --pick 560,420 legend-draw \
  --set Combox.index=2 title-init --set "Text7(0)=龙溪水库工程" frame \
  --pick 260,530 title \
  --out "$work/example.dxf" --pdf "$work/example.pdf" \
  --show Text8 --show Text9 --show Text5 >"$work/sheet.txt"
"$vever" render "$work/example.dxf" --png "$images/sheet.png" --dpi 40

# The column of ZK3: its distance from the hole list, its collar from its header, the scales,
# the lower elevation limit and the origin from the .PM file.
value() { sed -n "s/^$1=//p" "$work/sheet.txt"; }
line() { iconv -f GBK -t UTF-8 "$1" | tr -d '\r' | sed -n "$2p"; }
pm="$work/data/profile/ZB1-1"
distance="$(iconv -f GBK -t UTF-8 "$pm.-k" | tr -d '\r' | awk 'found { print; exit } $0 == "ZK3" { found = 1 }')"
collar="$(line "$work/data/boreholes/ZK3.ZK" 3)"
awk -v r=200 -v d="$distance" -v z="$collar" -v h="$(line "$pm.PM" 7)" -v v="$(line "$pm.PM" 8)" \
  -v bottom="$(line "$pm.PM" 10)" -v origin="$(line "$pm.PM" 11)" \
  -v x0="$(value Text8)" -v y0="$(value Text9)" -v height="$(value Text5)" 'BEGIN {
    split(origin, o, ",")
    x = o[1] + d / (h / 1000); top = o[2] + (z - bottom) / (v / 1000); k = r / 25.4
    printf "-r %d -x %d -y %d -W %d -H %d\n", r, (x - 25 - x0) * k, (height - (top + 12 - y0)) * k, 75 * k, 120 * k
  }' >"$work/crop.txt"
# shellcheck disable=SC2046
pdftoppm -png $(cat "$work/crop.txt") -singlefile "$work/example.pdf" "$images/column"

# The windows: every tab of the main window, the drawing window with the example drawn and the
# stratum-code writer, from the screenshot test.
if command -v xvfb-run >/dev/null; then
  mkdir -p "$work/shots"
  VEVER_SCREENSHOT_DIR="$work/shots" QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$build/tests/test_entry" --gtest_filter='*Screenshots' >"$work/shots.log" 2>&1 ||
    { cat "$work/shots.log" >&2; exit 1; }
  for i in 0 1 2 3 4 5; do cp "$work/shots/tab$i.png" "$images/main-tab$i.png"; done
  cp "$work/shots/drawing.png" "$images/drawing-window.png"
  cp "$work/shots/writedc.png" "$images/writedc.png"
else
  echo "xvfb-run is missing: the window pictures are left as they were" >&2
fi
ls -l "$images"
