# A window shrunk below the screen's size would cut the picture: under a window manager, which
# honours the smallest size the game asks for, the window stays 640x400 at least and shows the
# whole screen. Without one the X server takes any size (window_events.resize-small).
source "$(dirname "$0")/harness.sh"

E2E_WM=1
e2e_start
e2e_shot start
start=$E2E_SHOT
for size in "300 200" "639 400" "640 399" "1 1"; do
  read -r w h <<<"$size"
  xdotool windowsize "$E2E_WIN" "$w" "$h"
  sleep 0.5
  e2e_geometry
  ((E2E_WW >= 640 && E2E_WH >= 400)) ||
    e2e_fail "asked for ${w}x$h, the window took ${E2E_WW}x$E2E_WH, smaller than the screen"
  e2e_expect_screen "$start" "the window asked for ${w}x$h"
done
e2e_note "shrunk to 300x200 and below, the window kept the whole screen in view"
