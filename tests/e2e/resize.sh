# A resized window shows the screen at the largest whole scale that fits, centred between black
# bars, and the pointer still lands where the screen shows things: after each resize a click on
# a tile next to the empty cell slides that tile.
source "$(dirname "$0")/harness.sh"

e2e_start
e2e_shot start
e2e_board_reset "$E2E_SHOT"

# Window x y width height, the scale and the screen's place in it, and the tile then clicked.
sizes=(
  "360 250 1600 1000 2 160 100 4,3"
  "360 250  700  450 1  30  25 4,2"
  "  0   0 1920 1200 3   0   0 4,1"
  "  0   0 1000 1250 1 180 425 3,1"
  "100 100 1283  803 2   1   1 3,2"
  "100 100  640  400 1   0   0 2,2"
)

# The screen drawn at the new size, every probe where the layout puts it.
redrawn() {
  e2e_shot "$1" || return 1
  E2E_WHY="bars lit: $(e2e_bars_lit); probes: $(e2e_colours "$E2E_SHOT" 0 0 639 16 0 17 639 17 \
    0 18 639 399 262 150 265 114 265 115)"
  [[ $E2E_WHY == "bars lit: 0; probes: 000000 AAAAAA 000000 000000 FFFFFF FFFFFF 000000 000000 AAAAAA" ]]
}

for size in "${sizes[@]}"; do
  read -r x y w h scale ox oy tile <<<"$size"
  e2e_resize "$x" "$y" "$w" "$h"
  [[ "$E2E_SCALE $E2E_OX $E2E_OY" == "$scale $ox $oy" ]] ||
    e2e_fail "${w}x$h: the harness lays the screen out at scale $E2E_SCALE +$E2E_OX+$E2E_OY"
  e2e_wait_for 10 "the screen redrawn at ${w}x$h, scale $scale" redrawn "${w}x$h"
  read -r col row <<<"${tile/,/ }"
  read -r cx cy <<<"$(e2e_cell_aim "$col" "$row")"
  e2e_click "$cx" "$cy"
  e2e_board_slide "$col" "$row"
  e2e_expect_board "${w}x$h: a click on ($col,$row)"
done
e2e_note "the screen follows the window's size, and so do the clicks"
