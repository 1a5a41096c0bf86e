# The File menu: pressed open on the emblem, followed by the pointer with the button held, and
# acted on where the button is let go: "ソート" shuffles, "終  了" quits, anywhere else nothing.
source "$(dirname "$0")/harness.sh"

e2e_start
e2e_shot start
e2e_board_reset "$E2E_SHOT"

menu_closed() {
  e2e_shot "$1"
  local white
  white=$(e2e_count "$E2E_SHOT" 0 18 200 200 FFFFFF)
  ((white == 201 * 183)) ||
    e2e_fail "$1: $((201 * 183 - white)) pixels of x 0..200, y 18..200 are not white ($E2E_SHOT)"
  e2e_expect_colours "$E2E_SHOT" menu-bar 100 8 AAAAAA menu-bar-line 100 17 000000 \
    emblem-red 26 2 AA0000
}

# Opens the menu with a press on the emblem and waits for its box: two items, down to y 80.
open_menu() {
  e2e_press 22 8
  e2e_wait_for 5 "the File menu to open" menu_shown
}
menu_shown() {
  e2e_shot file-menu-open
  E2E_WHY=$(e2e_colours "$E2E_SHOT" 16 18 80 80 48 80 70 70 16 81)
  [[ $E2E_WHY == "000000 000000 000000 AAAAAA FFFFFF" ]]
}

# Item k's bar runs over x 17..79 and y 16k+16..16k+31; the one under the pointer is black with
# white text, the other grey with black text.
expect_selected() {
  local k=$1 other=$((3 - $1))
  e2e_expect_colours "$E2E_SHOT" \
    "item-$k-bar-left" 17 $((16 * k + 17)) 000000 \
    "item-$k-bar-right" 79 $((16 * k + 30)) 000000 \
    "item-$other-bar-left" 17 $((16 * other + 17)) AAAAAA \
    "item-$other-bar-right" 79 $((16 * other + 30)) AAAAAA
  local text
  text=$(e2e_count "$E2E_SHOT" 17 $((16 * k + 16)) 79 $((16 * k + 31)) FFFFFF)
  ((text > 20)) || e2e_fail "item $k is selected but shows only $text white text pixels ($E2E_SHOT)"
  text=$(e2e_count "$E2E_SHOT" 17 $((16 * other + 16)) 79 $((16 * other + 31)) 000000)
  ((text > 20)) || e2e_fail "item $other shows only $text black text pixels ($E2E_SHOT)"
}

open_menu
for k in 1 2 1; do
  e2e_move 22 $((16 * k + 24))
  e2e_shot "item-$k-selected"
  expect_selected "$k"
done

# Let go off the items (x 78 lies inside the box but past the items' hit area): nothing happens.
for point in "78 40" "150 150" "22 8"; do
  read -r x y <<<"$point"
  e2e_move "$x" "$y"
  e2e_release
  menu_closed "released-at-$x-$y"
  e2e_expect_board_kept "the File menu let go at ($x,$y)"
  e2e_expect_running "the File menu let go at ($x,$y)"
  [[ $point == "22 8" ]] || open_menu
done

open_menu
e2e_move 14 40
e2e_release
e2e_expect_moving "ソート let go at its left edge (14,40)"
e2e_key space
e2e_expect_still "the shuffle from ソート, stopped by a key"
menu_closed "after-the-shuffle"

open_menu
e2e_move 77 56
e2e_shot quit-selected
expect_selected 2
e2e_release
e2e_expect_exit 10
e2e_note "the File menu opens, follows the pointer, shuffles and quits"
