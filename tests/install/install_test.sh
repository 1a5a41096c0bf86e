#!/usr/bin/env bash
# Installs a build into a scratch prefix and checks that the desktop and software centres find
# everything they need there, that the menu entry, manual page and AppStream data agree on the
# program, and that the installed icon is the emblem the program itself draws in its menu bar.
#
# Usage: install_test.sh CMAKE SOURCE_DIR BUILD_DIR PICTURE_TOOL DESKTOP_FILE_VALIDATE CONVERT
#                        APPSTREAMCLI
set -euo pipefail

cmake=$1
source=$2
build=$3
picture_tool=$4
validate=$5
convert=$6
appstreamcli=$7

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

# Named after its id, which the checks below read from it.
metainfo=$(cd "$root" && find share -path 'share/metainfo/*.metainfo.xml' -print -quit)
[[ -n $metainfo ]] || metainfo=share/metainfo/ID.metainfo.xml

# Exactly these files: a stray build tool or test program in the prefix is as wrong as a gap.
expected=(games/slide share/applications/slide.desktop "$man_page" "$metainfo"
  share/doc/slide/copyright share/doc/slide/changelog.gz share/lintian/overrides/slide)
for s in "${sizes[@]}"; do
  expected+=("share/icons/hicolor/${s}x${s}/apps/slide.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
  fail "the installed files differ from the expected set (< expected, > installed)"

# --- the program ---------------------------------------------------------------------------------
[[ -x $root/games/slide && $(od -An -c -N4 "$root/games/slide" | tr -d ' ') == '177ELF' ]] ||
  fail "games/slide is not an executable program"

exec_line=
# --- the desktop entry ---------------------------------------------------------------------------
desktop=$root/share/applications/slide.desktop
if [[ -f $desktop ]]; then
  # Hints leave the exit status at 0, but a hint means a menu may file the game wrongly.
  if ! report=$("$validate" "$desktop" 2>&1) || [[ -n $report ]]; then
    fail "the desktop entry does not validate cleanly: $report"
  fi
  value() { sed -n "s/^$1=//p" "$desktop"; }
  # The games folder is on few users' PATH, so the entry must name the program by its full path,
  # the one it was installed at, and pass it no arguments (the program takes none).
  exec_line=$(value Exec)
  [[ $exec_line == "$root/games/slide" ]] || fail "Exec=$exec_line is not $root/games/slide"
  icon=$(value Icon)
  [[ -f $root/share/icons/hicolor/16x16/apps/$icon.png ]] || fail "Icon=$icon names no icon"
  [[ $(value Terminal) == false ]] || fail "the entry asks for a terminal"
  [[ $(value Type) == Application ]] || fail "the entry is no application"
  # Menus file puzzles under logic games.
  [[ ";$(value Categories)" == *";Game;"*";LogicGame;"* ]] ||
    fail "Categories=$(value Categories) files the game among no logic games"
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
  # A game's page is in section 6, under the name of the command the menu entry runs.
  grep -q '^\.TH SLIDE 6 ' "$prefix/slide.6" || fail "the manual page is not in section 6"
  [[ $(sed -n '/^\.SH NAME/{n;s/ .*//;p;q}' "$prefix/slide.6") == "${exec_line##*/}" ]] ||
    fail "the manual page's NAME is not the command ${exec_line##*/} of the menu entry"
  # Status 1 has three causes a user can meet: no display, a driver that shows nothing, and a
  # display lost during play; the page must give each.
  exit_status=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$prefix/slide.6" | tr '\n' ' ')
  for cause in "no display" "SDL_VIDEODRIVER" "lost"; do
    [[ $exit_status == *"$cause"* ]] || fail "the manual page's exit statuses leave out: $cause"
  done
  if command -v groff >/dev/null; then
    warnings=$(groff -k -man -Tutf8 -ww -z "$prefix/slide.6" 2>&1)
    [[ -z $warnings ]] || fail "the manual page has troff warnings: $warnings"
  else
    echo "note: groff not found, the manual page was not typeset" >&2
  fi
fi

# --- the AppStream data --------------------------------------------------------------------------
if [[ -f $root/$metainfo ]]; then
  # With the installed tree the validator also checks that the launchable desktop entry exists.
  for check in "validate $root/$metainfo" "validate-tree $prefix"; do
    # shellcheck disable=SC2086 # the check is a subcommand and its argument
    if ! report=$("$appstreamcli" $check --no-net --pedantic 2>&1) ||
      grep -q '^ *[EW]:' <<<"$report"; then
      fail "appstreamcli $check finds problems: $report"
    fi
  done
  text() { sed -n "s|.*<$1[^>]*>\(.*\)</$1>.*|\1|p" "$root/$metainfo"; }
  id=$(text id)
  [[ ${metainfo##*/} == "$id.metainfo.xml" ]] || fail "$metainfo is not named after its id $id"
  [[ $(text launchable) == slide.desktop ]] || fail "the launchable is not the installed entry"
  # The validator takes a missing rating for no rating; a software centre may then hide the game.
  grep -q '<content_rating type="oars-1.1"' "$root/$metainfo" || fail "there is no content rating"
  # The release is the one the changelog ends on, by version and by day.
  release=$(grep -o '<release [^>]*>' "$root/$metainfo")
  entry=$(zcat "$root/share/doc/slide/changelog.gz")
  version=$(sed -n '1s/^slide (\([^)]*\)).*/\1/p' <<<"$entry")
  # The day as written, whatever the time zone of the entry.
  day=$(sed -n 's/^ -- .*>  [A-Za-z]*, \([0-9]* [A-Za-z]* [0-9]*\) .*/\1/p' <<<"$entry" | head -n1)
  day=$(date -d "$day" +%F)
  [[ $release == *"version=\"$version\""* && $release == *"date=\"$day\""* ]] ||
    fail "the release $release is not the changelog's $version of $day"
  # The screenshot is the README's start picture, at the same path below the homepage as in the
  # repository, and the size given is that picture's.
  homepage=$(text url)
  image_tag=$(grep -o '<image [^>]*>[^<]*</image>' "$root/$metainfo")
  image_url=${image_tag#*>}
  image_url=${image_url%<*}
  picture=${image_url#"$homepage"}
  [[ $image_url == https://* && $picture != "$image_url" ]] ||
    fail "the screenshot $image_url is not a https URL below the homepage $homepage"
  [[ $(grep -o '!\[[^]]*\]([^)]*)' "$source/README.md" | head -n1) == *"]($picture)" ]] ||
    fail "the README's first picture is not $picture"
  if [[ -f $source/$picture ]]; then
    size=$("$convert" "$source/$picture" -format '%w %h' info:)
    [[ $image_tag == *"width=\"${size% *}\" height=\"${size#* }\""* ]] ||
      fail "the screenshot's size in $image_tag is not $picture's $size"
  else
    fail "the screenshot $picture is not in the repository"
  fi
fi

# --- prefixes the menu entry must quote, or cannot name ------------------------------------------
spaced="$prefix/my games"
"$cmake" --install "$build" --prefix "$spaced" >/dev/null
spaced_entry=$spaced/share/applications/slide.desktop
[[ $(sed -n 's/^Exec=//p' "$spaced_entry") == "\"$spaced/games/slide\"" ]] ||
  fail "the entry under a prefix with a space does not quote the program's path"
"$validate" "$spaced_entry" || fail "the quoted entry does not validate"
if "$cmake" --install "$build" --prefix "$prefix/\$games" >"$prefix/dollar.log" 2>&1; then
  fail "an install under a prefix with a \$ wrote an entry the desktop would expand"
fi
grep -q 'The menu entry cannot name' "$prefix/dollar.log" ||
  fail "no clear message for the \$ prefix"

((failures == 0)) || exit 1
echo "install layout OK"
