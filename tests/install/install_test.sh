#!/usr/bin/env bash
# Installs the build into a temporary prefix, then runs the installed torvel
# (--version, the bundled example), checks the manual page and, when the
# window is built, its menu entry, icons, help and a start without a display.
# Usage: install_test.sh CMAKE BUILD_DIR SOURCE_DIR WINDOW(0|1)
set -uo pipefail
cmake=$1 build=$2 source=$3 window=$4

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "FAIL: $1 missing (package $2, scripts/install-deps.sh)"; exit 1; }; }
need man man-db
need lexgrog man-db
[ "$window" = 1 ] && need desktop-file-validate desktop-file-utils

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
echo "Installed into $prefix:"
(cd "$prefix" && find . -type f | sort)

# The version comes from the one in the top-level CMakeLists.txt.
version=$(sed -n 's/^project(torvel VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ -n "$version" ] || fail "no version in CMakeLists.txt"
got=$("$prefix/bin/torvel" --version)
[ "$got" = "torvel $version" ] || fail "torvel --version printed '$got'"

# X wrapped at a 20 mm work surface: X5 turns A by 5 * 180 / (pi * 20) = 14.3239 degrees.
out="$tmp/example Wrapped.nc"
"$prefix/bin/torvel" "$source/examples/example.nc" "$out" --wrap X --surface-z 20 -q 2>"$tmp/err"
status=$?
[ "$status" = 0 ] || fail "the example ended with status $status: $(cat "$tmp/err")"
[ -s "$out" ] || fail "no output file"
grep -q "A14\.3239" "$out" || fail "the output has no A14.3239"

# The direction check beside the manual: Y5 at a 10 mm radius turns A by
# -5 * 180 / (pi * 10) = -28.6479 degrees.
check="$prefix/share/doc/torvel/direction-check.nc"
[ -s "$check" ] || fail "no direction-check.nc"
"$prefix/bin/torvel" "$check" "$tmp/check Wrapped.nc" --wrap Y --axis-z -10 --surface-z 0 -q \
  2>"$tmp/err" || fail "the direction check did not convert: $(cat "$tmp/err")"
grep -q "A-28\.6479" "$tmp/check Wrapped.nc" || fail "the direction check has no A-28.6479"

# The manual page: it renders without warnings and has what --help lists.
page=$(ls "$prefix"/share/man/man1/torvel.1* 2>/dev/null | head -n 1)
if [ -z "$page" ]; then
  fail "no manual page"
else
  MANWIDTH=80 man --warnings -l "$page" >"$tmp/man.raw" 2>"$tmp/man.err" || fail "man failed"
  # Justified lines may hold two blanks between words: one is compared.
  tr -s ' ' <"$tmp/man.raw" >"$tmp/man.txt"
  [ -s "$tmp/man.err" ] && fail "man warns: $(cat "$tmp/man.err")"
  for text in "EXIT STATUS" "--surface-z MM" "(default: 7.5)" "--version" "Finished with N errors" \
    'torvel part.nc "part Wrapped.nc" --wrap X --surface-z 20'; do
    grep -qF -- "$text" "$tmp/man.txt" || fail "the manual page lacks '$text'"
  done
  name=$(lexgrog "$page" 2>&1)
  case "$name" in
    *'"torvel - '*) ;;
    *) fail "lexgrog: $name" ;;
  esac
fi

if [ "$window" = 1 ]; then
  [ -x "$prefix/bin/gcode-torvel" ] || fail "no gcode-torvel"
  [ -s "$prefix/share/doc/torvel/G Code Torvel Help.pdf" ] || fail "no help document"
  [ -s "$prefix/share/doc/torvel/G Code Torvel Help.html" ] || fail "no help page"
  # The help's pictures beside the web page, which shows them by their names.
  for picture in help-window.png help-z-values.png help-preview.png; do
    file="$prefix/share/doc/torvel/$picture"
    [ "$(od -An -tx1 -N4 "$file" 2>/dev/null | tr -d ' \n')" = 89504e47 ] ||
      fail "no PNG $picture beside the help"
    grep -qF "<img src=\"$picture\"" "$prefix/share/doc/torvel/G Code Torvel Help.html" ||
      fail "the help page does not show $picture"
  done
  desktop="$prefix/share/applications/gcode-torvel.desktop"
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  grep -qx "Exec=gcode-torvel" "$desktop" || fail "the menu entry does not start gcode-torvel"
  grep -qx "Icon=torvel" "$desktop" || fail "the menu entry's icon is not torvel"
  [ -s "$prefix/share/icons/hicolor/scalable/apps/torvel.svg" ] || fail "no SVG icon"
  for size in 16 32 48 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/torvel.png"
    # The PNG header's width and height, bytes 16 to 23.
    dims=$(od -An -tx1 -j16 -N8 "$png" 2>/dev/null | tr -d ' \n')
    [ "$dims" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "$png is not ${size}x${size}"
  done

  # The installed window starts and stays up without a display.
  mkdir -p "$tmp/config"
  QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$tmp/config" "$prefix/bin/gcode-torvel" \
    >"$tmp/window.log" 2>&1 &
  pid=$!
  sleep 3
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    wait "$pid" 2>/dev/null
  else
    wait "$pid"
    fail "gcode-torvel ended at once (status $?): $(cat "$tmp/window.log")"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "The installed tools work."
