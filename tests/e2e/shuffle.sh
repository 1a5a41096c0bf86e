# The shuffle: a press on the left box of the board window's title bar sets the tiles moving until
# a key (any key, Escape included: it stops the shuffle and does not end the program) or a press
# on the right box. The clock does not start by itself.
source "$(dirname "$0")/harness.sh"

e2e_start
e2e_shot start
clock_at_start=$(e2e_region "$E2E_SHOT" 256 240 351 255)

# Just outside the left box's hit area, on the right box, or a key: no shuffle runs, and nothing
# moves.
e2e_board_reset "$E2E_SHOT"
for point in "253 120" "270 120" "262 111" "262 128" "340 120"; do
  read -r x y <<<"$point"
  e2e_click "$x" "$y"
done
e2e_key space
e2e_expect_board_kept "presses around the left box and a key before any shuffle"

# The left box's press, as x y, and what stops the shuffle it starts.
runs=(
  "262 120 key space"
  "254 112 key Escape"
  "269 127 key a"
  "262 120 box 340 120"
  "254 127 box 334 112"
  "269 112 box 349 127"
)
for run in "${runs[@]}"; do
  read -r x y how a b <<<"$run"
  e2e_press "$x" "$y"
  e2e_release
  e2e_expect_moving "after a press on the left box at ($x,$y)"
  if [[ $how == key ]]; then
    e2e_key "$a"
  else
    e2e_click "$a" "$b"
  fi
  e2e_expect_still "after the $how $a $b"
  e2e_expect_running "after the $how $a $b stopped a shuffle"
  # Long enough for a clock that had wrongly started to show a second.
  sleep 1.2
  e2e_shot "clock-after-$how-$a"
  [[ $(e2e_region "$E2E_SHOT" 256 240 351 255) == "$clock_at_start" ]] ||
    e2e_fail "after the $how $a $b the clock line differs from the start's ($E2E_SHOT)"
done
e2e_note "a shuffle runs until a key or the right box stops it"
