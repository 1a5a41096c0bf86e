# The Special menu: the emblem pressed during a shuffle opens it instead of the File menu, the
# shuffle waits while it is open, and its items set the walk's speed or stop the shuffle.
source "$(dirname "$0")/harness.sh"

e2e_start

# Opens the menu with a press on the emblem and checks its box: five items, down to y 128.
open_menu() {
  e2e_press 22 8
  e2e_wait_for 5 "the Special menu to open" menu_shown
}
menu_shown() {
  e2e_shot shuffle-menu-open
  E2E_WHY=$(e2e_colours "$E2E_SHOT" 16 18 80 128 48 128 70 120 16 129)
  [[ $E2E_WHY == "000000 000000 000000 AAAAAA FFFFFF" ]]
}

# choose Y WHAT: opens the menu, drags onto the item at y (its bar black), lets go there.
choose() {
  open_menu
  e2e_move 22 "$1"
  e2e_shot "$2-selected"
  local top=$(((($1 - 16) / 16) * 16 + 16))
  e2e_expect_colours "$E2E_SHOT" "$2-bar-left" 17 $((top + 1)) 000000 \
    "$2-bar-right" 79 $((top + 14)) 000000
  e2e_release
  e2e_shot "$2-closed"
  local white
  white=$(e2e_count "$E2E_SHOT" 0 18 200 200 FFFFFF)
  ((white == 201 * 183)) ||
    e2e_fail "after $2 the menu's place is not white again: $((201 * 183 - white)) pixels ($E2E_SHOT)"
}

# Looks at the board as often as screenshots allow and counts, over the $LOOKS-1 pairs of looks in
# a row, the pairs that differ ($CHANGED) and the cells that differ ($CELLS). At the fastest speed
# the walk takes many steps between two looks and leaves few cells as they were; at the slowest
# it waits a quarter of a second after each step, which moves one tile, so most pairs are equal
# and the others differ in few cells, even on a machine slow to take screenshots.
LOOKS=14
watch() {
  local i previous=""
  CHANGED=0
  CELLS=0
  for i in $(seq "$LOOKS"); do
    e2e_cells_now "$1-$i"
    if [[ -n $previous && $E2E_CELLS != "$previous" ]]; then
      CHANGED=$((CHANGED + 1))
      CELLS=$((CELLS + $(e2e_differing "$previous" "$E2E_CELLS")))
    fi
    previous=$E2E_CELLS
  done
  e2e_note "$1: $CHANGED of $((LOOKS - 1)) pairs of looks differ, in $CELLS cells in all"
}

expect_fastest() {
  ((CHANGED >= LOOKS - 2)) ||
    e2e_fail "$1: only $CHANGED of $((LOOKS - 1)) pairs of looks differ at the fastest speed"
}

e2e_press 262 120
e2e_release
e2e_expect_moving "the shuffle"

# Held open, the menu keeps the walk waiting.
open_menu
e2e_move 150 150
e2e_still_now || e2e_fail "the board moved while the Special menu was open: $E2E_WHY"
e2e_release

watch fastest-at-start
expect_fastest "a new shuffle"
fast_cells=$CELLS

# The two slower speeds whose pauses (a quarter and about a seventh of a second) outlast a look.
for item in "88 slowest 低  速" "72 middle 中  速"; do
  read -r y name label <<<"$item"
  choose "$y" "$name"
  watch "$name"
  ((CELLS * 3 < fast_cells)) ||
    e2e_fail "$label did not slow the walk down: $CELLS cells changed against $fast_cells before"
  slow_cells=$CELLS
done

choose 40 fastest
watch fastest
expect_fastest "超高速 after 中  速"
((slow_cells * 3 < CELLS)) ||
  e2e_fail "超高速 did not speed the walk up: $CELLS cells changed against $slow_cells at 中  速"

choose 104 stop
e2e_expect_still "after ｿｰﾄ 終"
e2e_expect_running "after ｿｰﾄ 終"
# Back in the main loop, where Escape ends the program (during a shuffle it would only stop it).
e2e_key Escape
e2e_expect_exit 10
e2e_note "the Special menu sets the speed and stops the shuffle"
