# The start screen as the window first shows it: desktop, menu bar and emblem, the board window
# with its title bar, fifteen tiles in place and the empty cell, and the clock line.
source "$(dirname "$0")/harness.sh"

e2e_start
[[ "${E2E_WW}x$E2E_WH" == 1280x800 ]] || e2e_fail "the window opened ${E2E_WW}x$E2E_WH, not 1280x800"
((E2E_SCALE == 2)) || e2e_fail "a 1280x800 window shows the screen at scale $E2E_SCALE"

e2e_shot start
shot=$E2E_SHOT

e2e_expect_colours "$shot" \
  desktop-left 0 18 FFFFFF \
  desktop-bottom-right 639 399 FFFFFF \
  desktop-middle 100 300 FFFFFF \
  desktop-left-of-board 243 200 FFFFFF \
  desktop-right-of-board 362 200 FFFFFF \
  desktop-below-board 300 261 FFFFFF \
  menu-bar 400 8 AAAAAA \
  menu-bar-right-end 639 16 AAAAAA \
  menu-bar-line-left 0 17 000000 \
  menu-bar-line-middle 320 17 000000 \
  menu-bar-line-right 639 17 000000 \
  emblem-ground 17 1 AAAAAA \
  emblem-red 26 2 AA0000 \
  emblem-yellow-left 19 7 AAAA00 \
  emblem-yellow-right 28 7 AAAA00 \
  emblem-green 22 10 00AA00 \
  emblem-blue 20 13 0000AA \
  board-window-top-left 244 110 AAAAAA \
  board-window-bottom-right 361 260 AAAAAA \
  board-window-margin 250 140 AAAAAA \
  board-window-frame 245 131 000000 \
  board-frame 262 150 000000 \
  title-stripe-dark 265 114 000000 \
  title-stripe-light 265 115 AAAAAA \
  title-stripe-last 265 126 000000 \
  title-stripe-right 335 120 000000 \
  title-stripe-right-light 335 121 AAAAAA \
  left-box-face 255 118 FFFFFF \
  right-box-face 347 117 FFFFFF \
  right-box-mark 348 120 000000

# Text is drawn in black on the grey bar; nothing but the three titles stands in the bar.
titles=$(e2e_count "$shot" 40 1 220 16 000000)
((titles > 100)) || e2e_fail "the menu titles show only $titles black pixels"
beyond=$(e2e_count "$shot" 230 1 639 16 000000)
((beyond == 0)) || e2e_fail "$beyond black pixels in the menu bar right of the titles"
title=$(e2e_count "$shot" 276 112 329 127 000000)
((title > 30)) || e2e_fail "the title SLIDE shows only $title black pixels"
clock=$(e2e_count "$shot" 256 240 351 255 000000)
((clock > 50)) || e2e_fail "the clock line shows only $clock black pixels"

# Each tile carries a black label on grey; the empty cell is plain grey; no two labels look alike.
declare -A seen=()
read -r -a cells <<<"$(e2e_cells "$shot")"
for row in 1 2 3 4; do
  for col in 1 2 3 4; do
    read -r x0 y0 x1 y1 <<<"$(e2e_cell_box "$col" "$row")"
    black=$(e2e_count "$shot" "$x0" "$y0" "$x1" "$y1" 000000)
    grey=$(e2e_count "$shot" "$x0" "$y0" "$x1" "$y1" AAAAAA)
    if ((row == 4 && col == 4)); then
      ((grey == 256)) || e2e_fail "the empty cell (4,4) is not plain grey: $((256 - grey)) other pixels"
      continue
    fi
    ((black > 20 && black + grey == 256)) ||
      e2e_fail "tile ($col,$row) shows $black black and $grey grey of its 256 pixels"
    sig=${cells[(row - 1) * 4 + col - 1]}
    [[ -z ${seen[$sig]:-} ]] || e2e_fail "tiles ${seen[$sig]} and ($col,$row) look the same"
    seen[$sig]="($col,$row)"
  done
done
e2e_note "start screen as expected"
