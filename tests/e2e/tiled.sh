# A tiling compositor gives a window the size of its tile, whatever the smallest size the window
# asks for. Under sway, headless, with the game's window the only one, its output is made smaller
# than the screen and then smaller again: the window follows its tile, and shows all of the screen
# fitted to it, never a part. The window is the game's own (own), or SDL's where that cannot be had
# (sdl-window, with the library that refuses the own window preloaded, presenting through SDL's
# renderer).
# CASE names the window; sdl-window takes the library to preload after it.
source "$(dirname "$0")/harness.sh"

e2e_tool grim >/dev/null || e2e_fail "this journey needs grim (Debian package: grim)"
preload=""
if [[ $E2E_CASE == sdl-window ]]; then
  preload=${5:?the library that refuses the own window}
elif [[ $E2E_CASE != own ]]; then
  e2e_fail "no tiled window is called '$E2E_CASE'"
fi

# A tile that holds the screen at scale 1.
e2e_start_sway "output HEADLESS-1 resolution 700x460"
mkdir -p "$E2E_TMP/runtime"
env -u DISPLAY XDG_RUNTIME_DIR="$E2E_TMP/runtime" WAYLAND_DISPLAY="$E2E_SWAY_DIR/wayland-1" \
  SDL_VIDEODRIVER=wayland ${preload:+LD_PRELOAD="$preload"} "$E2E_SLIDE" \
  >"$E2E_ART/slide.stdout" 2>"$E2E_ART/slide.stderr" &
E2E_SLIDE_PID=$!

# Where sway shows the game's window, as "X Y WIDTH HEIGHT": its tile's place in the output and its
# size.
tile() {
  swaymsg -s "$E2E_SWAY_SOCKET" -t get_tree | python3 -c '
import json, sys
def find(node):
    if node.get("name") == "SLIDE":
        return node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = find(child)
        if found:
            return found
node = find(json.load(sys.stdin))
if node:
    r, w = node["rect"], node["window_rect"]
    print(r["x"] + w["x"], r["y"] + w["y"], w["width"], w["height"])'
}

# tiled_as WIDTH HEIGHT NAME: the window's tile is that size, and what sway shows in it is kept as
# $E2E_SHOT, the layout of a window of the tile's size read as e2e_geometry reads it. (Whether the
# window took the tile's size only its picture tells: sway's tree keeps its first size.)
tiled_as() {
  e2e_expect_running "while its window was looked at"
  local x y
  read -r x y E2E_WW E2E_WH <<<"$(tile)"
  E2E_WHY="the window's tile is ${E2E_WW:-none}x${E2E_WH:-}"
  [[ "${E2E_WW}x$E2E_WH" == "$1x$2" ]] || return 1
  e2e_layout
  E2E_SHOT_COUNT=$((E2E_SHOT_COUNT + 1))
  E2E_SHOT="$E2E_ART/$(printf '%03d' "$E2E_SHOT_COUNT")-$3.png"
  E2E_WINDOW_SHOT="$E2E_TMP/window.png"
  XDG_RUNTIME_DIR="$E2E_SWAY_DIR" WAYLAND_DISPLAY=wayland-1 \
    grim -g "$x,$y ${E2E_WW}x$E2E_WH" "$E2E_WINDOW_SHOT"
  "$E2E_CONVERT" "$E2E_WINDOW_SHOT" "$E2E_SHOT"
}

# screen_as WIDTH HEIGHT: in a tile of that size, the screen at scale 1 between black bars, as it
# starts, kept as $E2E_SHOT.
screen_as() {
  tiled_as "$1" "$2" start || return 1
  local lit
  lit=$(e2e_bars_lit)
  "$E2E_CONVERT" "$E2E_WINDOW_SHOT" -crop "640x400+$E2E_OX+$E2E_OY" +repage "$E2E_SHOT"
  E2E_WHY="$lit pixels of the bars lit, probes $(e2e_colours "$E2E_SHOT" 100 100 600 5 600 17)"
  [[ $E2E_WHY == "0 pixels of the bars lit, probes FFFFFF AAAAAA 000000" ]]
}

# fitted_as WIDTH HEIGHT REF: in a tile of that size, all of REF's screen fitted to it, each pixel
# the mean of the screen pixels under it (as ImageMagick's -scale takes it, within two per cent for
# its rounding), between black bars.
fitted_as() {
  tiled_as "$1" "$2" "$1x$2" || return 1
  local off lit
  off=$("$E2E_CONVERT" "$E2E_WINDOW_SHOT" -crop "${E2E_PW}x$E2E_PH+$E2E_OX+$E2E_OY" +repage \
    "(" "$3" -scale "${E2E_PW}x$E2E_PH!" ")" -compose difference -composite -separate \
    -evaluate-sequence max -threshold 2% -format '%[fx:round(w*h*mean)]' info:)
  lit=$(e2e_bars_lit)
  E2E_WHY="$E2E_SHOT: $off of its ${E2E_PW}x$E2E_PH pixels unlike $3 fitted, $lit of the bars lit"
  [[ $off == 0 && $lit == 0 ]]
}

# sway keeps a border of 2 pixels around the tile and a title bar of 25 above it.
e2e_wait_for 20 "the game's window to show the screen in its 696x433 tile" screen_as 696 433
start=$E2E_SHOT
# A tile lower than the screen, one much smaller, and one tall and narrow.
for output in 600x380 320x220 200x420; do
  swaymsg -s "$E2E_SWAY_SOCKET" output HEADLESS-1 resolution "$output" >/dev/null
  w=$((${output%x*} - 4))
  h=$((${output#*x} - 27))
  e2e_wait_for 10 "the window to show the whole screen in its ${w}x$h tile" fitted_as "$w" "$h" \
    "$start"
done
e2e_note "$E2E_CASE: in tiles of 596x353, 316x193 and 196x393 the whole screen showed, fitted"
