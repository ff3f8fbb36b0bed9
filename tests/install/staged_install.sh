#!/bin/sh
# The installed program on its own. Installs the build into a staging folder (DESTDIR), checks
# the layout, the desktop files and that nothing installed names the source or build tree, then
# draws the bundled example with the staged program from a copy of the staged examples and checks
# the DXF, PNG and PDF against what the build tree draws. Given a .deb, checks its control fields
# and runs the program unpacked from it the same way.
#
# usage: tests/install/staged_install.sh BUILD_DIR [PACKAGE.deb]
set -eu
build="$(cd "${1:?usage: staged_install.sh BUILD_DIR [PACKAGE.deb]}" && pwd)"
deb="${2:-}"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/vever-staged-XXXXXX")"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

check() {  # check WHAT COMMAND...: one named check, its output shown when it fails
  what="$1"
  shift
  if "$@" >"$work/check.log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $what" >&2
    sed 's/^/  /' "$work/check.log" >&2
  fi
}

installed_files() {  # installed_files ROOT: every path the layout needs
  for path in bin/vever lib/libVEVER.so share/vever/support/pat share/vever/support/lin \
    share/vever/support/tq share/vever/support/block/sw.dxf share/vever/support/stratum_names.txt \
    share/vever/examples/profile/ZB1-1.PM share/vever/examples/boreholes/ZK1.ZK \
    share/applications/vever.desktop share/icons/hicolor/scalable/apps/vever.svg \
    share/mime/packages/vever.xml; do
    [ -e "$1/$path" ] || { echo "missing: $path"; return 1; }
  done
  if [ -d "$source_dir/docs" ] && [ ! -d "$1/share/doc/vever" ]; then
    echo "docs/ is not installed as share/doc/vever"
    return 1
  fi
}

names_no_tree() {  # names_no_tree ROOT: no installed file, binaries included, names our trees
  found="$(grep -rl -F -e "$source_dir" -e "$build" "$1" || true)"
  [ -z "$found" ] || { echo "these name $source_dir or $build:"; echo "$found"; return 1; }
}

finds_its_library() {  # finds_its_library ROOT: the component library comes from ROOT/lib
  readelf -d "$1/bin/vever" | grep -q 'RUNPATH.*\[\$ORIGIN/\.\./lib\]' || { echo "no \$ORIGIN/../lib run path"; return 1; }
  env -u LD_LIBRARY_PATH ldd "$1/bin/vever" | grep "libVEVER.so => $1/bin/../lib/libVEVER.so"
}

desktop_files() {  # desktop_files ROOT: the menu entry opens .PM files with vever
  entry="$1/share/applications/vever.desktop"
  if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi
  grep -qx 'Exec=vever %f' "$entry" && grep -qx 'MimeType=application/x-vever-profile;' "$entry" &&
    grep -qx 'Name\[zh_CN\]=工程地质剖面图' "$entry" || { echo "Exec, MimeType or Name[zh_CN] wrong"; return 1; }
  xmllint --noout "$1/share/mime/packages/vever.xml" "$1/share/icons/hicolor/scalable/apps/vever.svg"
  grep -q 'pattern="\*.PM"' "$1/share/mime/packages/vever.xml"
  grep -q 'pattern="\*.pm"' "$1/share/mime/packages/vever.xml"
}

# The main job of ./setup.sh example, in FOLDER with PROGRAM and its own settings and home, so
# nothing of the user's or the build's is in reach but what the program finds itself.
draw_example() {  # draw_example PROGRAM FOLDER EXAMPLES [run options...]
  program="$1" folder="$2" examples="$3"
  shift 3
  rm -rf "$folder"
  mkdir -p "$folder/home"
  cp -R "$examples" "$folder/data"
  (cd "$folder" && env -u LD_LIBRARY_PATH -u VEVER_SETTINGS HOME="$folder/home" \
    XDG_CONFIG_HOME="$folder/home" "$program" run --settings "$folder/settings.ini" "$@" \
    --profile data/profile/ZB1-1.PM --boreholes data/boreholes \
    --set "Check1(3)=1" --set "chk_zk(11)=0" draw \
    legend-init --pick 560,420 legend-draw \
    --set Combox.index=2 title-init --set "Text7(0)=龙溪水库工程" frame --pick 260,530 title \
    --verbose --out example.dxf --png example.png --pdf example.pdf >run.log 2>&1) ||
    { cat "$folder/run.log"; return 1; }
}

drawings_good() {  # drawings_good FOLDER PROGRAM: the three files are there and sound
  folder="$1"
  [ "$(head -c 8 "$folder/example.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
    { echo "example.png is not a PNG"; return 1; }
  pdfinfo "$folder/example.pdf" | grep -q '^Pages: *1$' || { echo "example.pdf is not a one-page PDF"; return 1; }
  sed -n 6p "$folder/example.dxf" | tr -d '\r' | grep -qxF "$("$2" --version)" ||
    { echo "the DXF header does not name $("$2" --version)"; return 1; }
  /usr/bin/python3 "$source_dir/tests/tools/ezdxf_audit.py" "$folder/example.dxf"
  lint="$source_dir/../shared/tools/dxf_lint.py"
  if [ -f "$lint" ]; then /usr/bin/python3 "$lint" "$folder/example.dxf"; fi
}

same_drawing() {  # same_drawing FOLDER REFERENCE: the installed program draws what the build does
  cmp "$1/example.dxf" "$2/example.dxf" && cmp "$1/run.log" "$2/run.log"
}

check_root() {  # check_root LABEL ROOT
  check "$1: layout" installed_files "$2"
  check "$1: no path of the source or build tree" names_no_tree "$2"
  check "$1: component library beside the program" finds_its_library "$2"
  check "$1: desktop entry, MIME type and icon" desktop_files "$2"
  check "$1: draws the example with its own support library" \
    draw_example "$2/bin/vever" "$work/$1-run" "$2/share/vever/examples"
  check "$1: DXF, PNG and PDF" drawings_good "$work/$1-run" "$2/bin/vever"
  check "$1: the same drawing as the build tree's" same_drawing "$work/$1-run" "$work/build-run"
}

check "the build tree draws the reference" draw_example "$build/src/cli/vever" "$work/build-run" \
  "$source_dir/examples" --support "$build/support/library"

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr --strip >"$work/install.log"
check_root staged "$work/stage/usr"

control_fields() {  # control_fields DEB VERSION
  [ "$(dpkg-deb -f "$1" Package)" = vever ] || { echo "Package is not vever"; return 1; }
  [ "$(dpkg-deb -f "$1" Version)" = "$2" ] || { echo "Version is not $2"; return 1; }
  [ "$(dpkg-deb -f "$1" Section)" = science ] || { echo "Section is not science"; return 1; }
  [ -n "$(dpkg-deb -f "$1" Maintainer)" ] || { echo "no Maintainer"; return 1; }
  depends="$(dpkg-deb -f "$1" Depends)"
  echo "Depends: $depends"
  # The SVG is our own paint engine and the PNG goes through libpng: no Qt SVG module at run time.
  for package in fonts-noto-cjk libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libpng16-16; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" || { echo "Depends lacks $package"; return 1; }
  done
  dpkg-deb -c "$1" | grep -q ' \./usr/bin/vever$' && dpkg-deb -c "$1" | grep -q ' \./usr/lib/libVEVER.so$'
}

if [ -n "$deb" ]; then
  version="$("$build/src/cli/vever" --version | sed 's/^vever \([^ ]*\) .*/\1/')"
  check "package: control fields" control_fields "$deb" "$version"
  dpkg-deb -x "$deb" "$work/unpacked"
  check_root package "$work/unpacked/usr"
fi

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
