#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks that the desktop finds everything it needs
# there, and that the installed icon is the emblem the program itself draws in its menu bar.
#
# Usage: install_test.sh CMAKE BUILD_DIR PICTURE_TOOL DESKTOP_FILE_VALIDATE CONVERT
set -euo pipefail

cmake=$1
build=$2
picture_tool=$3
validate=$4
convert=$5

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix/usr" >"$prefix/install.log" || {
  cat "$prefix/install.log" >&2
  echo "FAIL: cmake --install failed" >&2
  exit 1
}
root=$prefix/usr

sizes=(16 32 48 128)
man_page=share/man/man6/slide.6
[[ -f $root/$man_page.gz ]] && man_page=$man_page.gz

# Exactly these files: a stray build tool or test program in the prefix is as wrong as a gap.
expected=(bin/slide share/applications/slide.desktop "$man_page")
for s in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${s}x${s}/apps/slide.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
  fail "the installed files differ from the expected set (< expected, > installed)"

# --- the program ---------------------------------------------------------------------------------
[[ -x $root/bin/slide && $(od -An -c -N4 "$root/bin/slide" | tr -d ' ') == '177ELF' ]] ||
  fail "bin/slide is not an executable program"

# --- the desktop entry ---------------------------------------------------------------------------
desktop=$root/share/applications/slide.desktop
if [[ -f $desktop ]]; then
  # Hints leave the exit status at 0, but a hint means a menu may file the game wrongly.
  if ! report=$("$validate" "$desktop" 2>&1) || [[ -n $report ]]; then
    fail "the desktop entry does not validate cleanly: $report"
  fi
  value() { sed -n "s/^$1=//p" "$desktop"; }
  exec_line=$(value Exec)
  [[ -x $root/bin/${exec_line%% *} ]] || fail "Exec=$exec_line names no installed program"
  [[ $exec_line != *' '* ]] || fail "Exec=$exec_line passes arguments the program does not take"
  icon=$(value Icon)
  [[ -f $root/share/icons/hicolor/16x16/apps/$icon.png ]] || fail "Icon=$icon names no icon"
  [[ $(value Terminal) == false ]] || fail "the entry asks for a terminal"
  [[ $(value Type) == Application ]] || fail "the entry is no application"
fi

# --- the icons -----------------------------------------------------------------------------------
# The menu bar shows the emblem at screen pixels 17..32 x 1..16, on light grey (colour 7), and the
# picture tool doubles the screen, so the emblem is the 32x32 square at (34, 2) of its picture.
menu_bar_grey='#AAAAAA'
"$picture_tool" start "$prefix/screen.png" || {
  echo "FAIL: the picture tool could not draw the screen" >&2
  exit 1
}
"$convert" "$prefix/screen.png" -crop 32x32+34+2 +repage -sample 16x16 -depth 8 \
  "rgb:$prefix/drawn.rgb"
# Where the screen shows the bar, the icon must be transparent; everywhere else, opaque.
"$convert" "$prefix/screen.png" -crop 32x32+34+2 +repage -sample 16x16 \
  -fill black -opaque "$menu_bar_grey" -fill white +opaque black -depth 8 "gray:$prefix/mask.gray"

bytes() { od -An -tu1 -j"$2" -N"$3" "$1" | tr -s ' ' | sed 's/^ //'; }
be32() { echo $((16#$(od -An -tx1 -j"$2" -N4 "$1" | tr -d ' \n'))); }
for s in "${sizes[@]}"; do
  png=$root/share/icons/hicolor/${s}x${s}/apps/slide.png
  [[ -f $png ]] || continue
  # The signature, then IHDR first: width and height big-endian, then depth 8 and type 6 (RGBA).
  [[ $(bytes "$png" 0 8) == '137 80 78 71 13 10 26 10' ]] || fail "${s}px: no PNG signature"
  [[ $(od -An -c -j12 -N4 "$png" | tr -d ' ') == IHDR ]] || fail "${s}px: IHDR is not first"
  width=$(be32 "$png" 16)
  height=$(be32 "$png" 20)
  [[ $width == "$s" && $height == "$s" ]] || fail "${s}px: the picture is ${width}x${height}"
  [[ $(bytes "$png" 24 2) == '8 6' ]] || fail "${s}px: not 8-bit RGBA, so no transparency"

  "$convert" "$png" -background "$menu_bar_grey" -flatten -sample 16x16 -depth 8 \
    "rgb:$prefix/icon.rgb"
  cmp -s "$prefix/icon.rgb" "$prefix/drawn.rgb" || fail "${s}px: not the emblem the program draws"
  "$convert" "$png" -alpha extract -sample 16x16 -depth 8 "gray:$prefix/alpha.gray"
  cmp -s "$prefix/alpha.gray" "$prefix/mask.gray" || fail "${s}px: transparent in the wrong places"
  # Sharp square blocks: blown back up from its 16x16 sample, the icon must come out unchanged.
  "$convert" "$png" -sample 16x16 -sample "${s}x${s}" -depth 8 "rgba:$prefix/blocks.rgba"
  "$convert" "$png" -depth 8 "rgba:$prefix/full.rgba"
  cmp -s "$prefix/blocks.rgba" "$prefix/full.rgba" || fail "${s}px: not scaled pixel by pixel"
done

# --- the manual page -----------------------------------------------------------------------------
if [[ -f $root/$man_page ]]; then
  zcat -f "$root/$man_page" >"$prefix/slide.6"
  grep -q '^\.TH SLIDE 6 ' "$prefix/slide.6" || fail "the manual page is not in section 6"
  if command -v groff >/dev/null; then
    warnings=$(groff -k -man -Tutf8 -ww -z "$prefix/slide.6" 2>&1)
    [[ -z $warnings ]] || fail "the manual page has troff warnings: $warnings"
  else
    echo "note: groff not found, the manual page was not typeset" >&2
  fi
fi

((failures == 0)) || exit 1
echo "install layout OK"
