# The ways out of the game, each ending it with status 0: Escape in the main loop, the right
# mouse button anywhere (main loop, shuffle, either menu held open) and the window's close button.
# CASE names one way and the state it is taken from.
source "$(dirname "$0")/harness.sh"

start_shuffle() {
  e2e_press 262 120
  e2e_release
  e2e_expect_moving "the shuffle before the way out"
}

# Holds the left button on the emblem until the menu's box is drawn, its bottom at y $1.
hold_menu_open() {
  e2e_press 22 8
  e2e_wait_for 5 "the menu to open" e2e_menu_shown "$1"
}

e2e_start
case $E2E_CASE in
  escape)
    e2e_key Escape
    ;;
  right-button)
    e2e_click 500 300 3
    ;;
  right-button-shuffle)
    start_shuffle
    e2e_click 500 300 3
    ;;
  right-button-menu)
    hold_menu_open 80
    xdotool mousedown 3
    ;;
  right-button-shuffle-menu)
    start_shuffle
    hold_menu_open 128
    xdotool mousedown 3
    ;;
  close-button)
    e2e_close_button
    ;;
  close-button-shuffle)
    start_shuffle
    e2e_close_button
    ;;
  close-button-menu)
    hold_menu_open 80
    e2e_close_button
    ;;
  *)
    e2e_fail "no way out is called '$E2E_CASE'"
    ;;
esac
e2e_expect_exit 10
e2e_note "$E2E_CASE ends the game with status 0"
