#!/usr/bin/env bash
# Builds the .deb of a build tree with cpack, unpacks it with dpkg -x into a temporary root and
# runs the installed hotel-sim (and the window, under Xvfb) from a working folder without content.
# Also lays the same tree out with `cmake --install` and checks it.
# Usage: deb_test.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
version="$3"

fail() {
  echo "package test: $*" >&2
  exit 1
}

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null 2>&1 ||
    fail "$tool is not installed; the package test needs dpkg-dev and cmake (scripts/setup installs them)"
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/hotel-package-test-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# The files of a laid-out tree at PREFIX (relative to it), besides the content folder.
expected_files="bin/hotel
bin/hotel-sim
share/applications/hotel.desktop
share/icons/hicolor/256x256/apps/hotel.png
share/icons/hicolor/scalable/apps/hotel.svg"

check_layout() {
  local prefix="$1" what="$2"
  local files
  files=$(cd "$prefix" && find . -type f -not -path './share/hotel/content/*' | sed 's|^\./||' | LC_ALL=C sort)
  [ "$files" = "$expected_files" ] ||
    fail "$what lays out other files than the programs, the desktop entry and the icons:
$(diff <(echo "$expected_files") <(echo "$files") || true)"
  for program in hotel hotel-sim; do
    [ -x "$prefix/bin/$program" ] || fail "$what: bin/$program is not executable"
  done
  diff -r "$source/content" "$prefix/share/hotel/content" >/dev/null ||
    fail "$what: share/hotel/content differs from the content folder:
$(diff -rq "$source/content" "$prefix/share/hotel/content" || true)"
  grep -qx 'Exec=hotel' "$prefix/share/applications/hotel.desktop" || fail "$what: the desktop entry does not run hotel"
  grep -qx 'Icon=hotel' "$prefix/share/applications/hotel.desktop" || fail "$what: the desktop entry has no icon hotel"
}

# cmake --install
cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" 2>&1 ||
  fail "cmake --install failed:
$(cat "$scratch/install.log")"
check_layout "$scratch/prefix" "cmake --install"

# The package, compressed with gzip rather than the shipped xz: the sanitizer build's programs
# are large, and xz takes minutes over them.
cpack -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip --config "$build/CPackConfig.cmake" -B "$scratch/out" \
  >"$scratch/cpack.log" 2>&1 ||
  fail "cpack failed:
$(cat "$scratch/cpack.log")"
debs=("$scratch"/out/hotel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single hotel_*.deb:
$(ls "$scratch/out")"
deb="${debs[0]}"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = hotel ] || fail "the package is named '$(field Package)', not hotel"
[ "$(field Version)" = "$version" ] || fail "the package's version is '$(field Version)', not $version"
[ -n "$(field Maintainer)" ] || fail "the package names no maintainer"
[ -n "$(field Description)" ] || fail "the package has no description"
depends=$(field Depends)
for library in libc6 libstdc++6 libsdl2 libsqlite3 libgl1; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: Depends: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root" || fail "dpkg -x could not unpack $deb"
check_layout "$root/usr" "the package"

# Run from a working folder without content: the installed content is found beside the program.
work="$scratch/work"
mkdir -p "$work"
cd "$work"
check_out=$("$root/usr/bin/hotel-sim" --check 2>"$scratch/check.err") ||
  fail "the installed hotel-sim --check failed:
$(cat "$scratch/check.err")"
[ "$check_out" = "content OK" ] || fail "the installed hotel-sim --check says '$check_out', not 'content OK'"

"$root/usr/bin/hotel-sim" --seconds 5 --quiet --dump "$work/dump.json" 2>"$scratch/run.err" ||
  fail "the installed hotel-sim --seconds 5 failed:
$(cat "$scratch/run.err")"
grep -q '"gameState"' "$work/dump.json" || fail "the installed hotel-sim wrote no state dump"

# The window program finds the installed content too: a screenshot run exits 0 only when its
# start scene loaded (2 when the content cannot be used). The X authority file is the test's own,
# as xvfb-run now and then fails to remove one it made.
command -v xvfb-run >/dev/null 2>&1 || fail "xvfb-run is not installed (scripts/setup installs xvfb)"
: >"$scratch/Xauthority"
xvfb-run -a -f "$scratch/Xauthority" -s '-screen 0 540x960x24' "$root/usr/bin/hotel" --data "$scratch/save" \
  --screenshot "$work/window.png" --frames 2 >"$scratch/window.out" 2>&1 ||
  fail "the installed hotel did not start on its installed content:
$(cat "$scratch/window.out")"
[ -s "$work/window.png" ] || fail "the installed hotel wrote no screenshot"

# The build tree's window has no content beside it: from a folder without content it stops with
# status 2 and says where it looked.
empty="$scratch/empty"
mkdir -p "$empty"
cd "$empty"
status=0
xvfb-run -a -f "$scratch/Xauthority" -s '-screen 0 540x960x24' "$build/src/app/hotel" --data "$scratch/save" \
  --screenshot "$empty/window.png" --frames 2 >"$scratch/nowhere.out" 2>&1 || status=$?
[ "$status" -eq 2 ] || fail "the window without content exited with $status, not 2:
$(cat "$scratch/nowhere.out")"
grep -q "no game content found: looked for build.json in $empty/content" "$scratch/nowhere.out" ||
  fail "the window without content does not say where it looked:
$(cat "$scratch/nowhere.out")"

echo "package test: $(basename "$deb") installs and runs (Depends: $depends)"
