#!/usr/bin/env bash
# Clicks the close box that Openbox draws at the right end of a window's title bar, as a player
# would. wine draws no frame of its own for a window under a window manager.
# Usage: close_box.sh WINDOW
set -euo pipefail
window=${1:?the window}

info=$(xwininfo -id "$window")
x=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
width=$(sed -n 's/^ *Width: *//p' <<<"$info")
# The frame's left, right, top and bottom widths; the title bar is the top one.
read -r _ right top _ <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
[[ -n $top ]] || {
  echo "close_box: the window has no frame" >&2
  exit 1
}
# Openbox's theme draws the box a few pixels in from the frame's right edge, in the bar's middle.
xdotool mousemove $((x + width + right - 11)) $((y - top / 2)) click 1
