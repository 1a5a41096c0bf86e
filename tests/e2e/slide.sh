# Sliding tiles with the pointer: a click next to the empty cell slides that tile, a click anywhere
# else moves nothing, and a drag with the button held slides tile after tile.
source "$(dirname "$0")/harness.sh"

e2e_start
e2e_shot start
e2e_board_reset "$E2E_SHOT"

# x y button: the tile hit, as col,row, or "-" for a click that must move nothing. The game's hit
# grid lies 2 pixels left of the drawn cells, which the edge cases look at.
clicks=(
  "278 168 1 -   a tile far from the empty cell"
  "326 216 1 -   the empty cell itself"
  "318 216 1 -   drawn as (3,4), hit as the empty cell"
  "334 200 1 -   drawn as (4,3), hit as off the board"
  "326 200 2 -   the tile above the empty cell, middle button"
  "326 200 1 4,3 the tile above the empty cell"
  "326 216 1 4,4 the same tile, now below the empty cell"
  "318 200 1 4,3 the left edge of (4,3) as hit"
  "333 216 1 4,4 the right edge of (4,4) as hit"
  "310 216 1 3,4 the tile left of the empty cell"
  "326 216 1 4,4 that tile back"
)
for click in "${clicks[@]}"; do
  read -r x y button hit what <<<"$click"
  e2e_click "$x" "$y" "$button"
  if [[ $hit == - ]]; then
    e2e_expect_board_kept "click at ($x,$y) with button $button on $what"
  else
    e2e_board_slide "${hit%,*}" "${hit#*,}"
    e2e_expect_board "click at ($x,$y) on $what"
  fi
done

# One press, then the pointer goes from cell to cell with the button held: each cell it enters
# is next to the empty cell by then, so each tile follows the one before.
path=("4 3" "3 3" "3 2" "2 2" "2 3" "1 3")
read -r col row <<<"${path[0]}"
read -r x y <<<"$(e2e_cell_aim "$col" "$row")"
e2e_press "$x" "$y"
e2e_board_slide "$col" "$row"
e2e_expect_board "drag: the press on ($col,$row)"
for cell in "${path[@]:1}"; do
  read -r col row <<<"$cell"
  read -r x y <<<"$(e2e_cell_aim "$col" "$row")"
  e2e_move "$x" "$y"
  e2e_board_slide "$col" "$row"
  e2e_expect_board "drag: the pointer into ($col,$row)"
done
e2e_release
e2e_expect_board_kept "drag: after the release"
e2e_note "clicks and drags slide the tiles they should"
