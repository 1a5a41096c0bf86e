# The real pointer: at start the game puts it on the empty cell, at (325,210), and the game's idea
# of where it is agrees with the X server's, so instant clicks where it stands act there.
source "$(dirname "$0")/harness.sh"

e2e_start
e2e_shot start
e2e_board_reset "$E2E_SHOT"

placed() {
  local rx ry at
  read -r rx ry <<<"$(e2e_pointer_root)"
  at=$(e2e_emulated_xy "$rx" "$ry")
  E2E_WHY="pointer at root $rx,$ry, emulated $at"
  [[ $at == "325 210" ]]
}
e2e_wait_for 5 "the pointer to be placed at (325,210)" placed

# Clicks where the pointer stands, each after a move by whole cells on the screen, in root pixels.
cell=$((16 * E2E_SCALE))
steps=(
  "0 0 -   the empty cell"
  "0 -1 4,3 the tile above it"
  "0 0 -   the empty cell, now there"
  "0 1 4,4 the tile below it"
  "-1 0 3,4 the tile left of it"
)
for step in "${steps[@]}"; do
  read -r dx dy hit what <<<"$step"
  if ((dx != 0 || dy != 0)); then
    xdotool mousemove_relative -- $((dx * cell)) $((dy * cell))
  fi
  xdotool click 1
  if [[ $hit == - ]]; then
    e2e_expect_board_kept "an instant click on $what"
  else
    e2e_board_slide "${hit%,*}" "${hit#*,}"
    e2e_expect_board "an instant click on $what"
  fi
done
e2e_note "the pointer starts on the empty cell and clicks land where it stands"
