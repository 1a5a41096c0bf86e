# A puzzle left open lets the display sleep: with the X server's screen saver set to come on after
# three seconds without input, it comes on while the game sits idle, and the game plays on under it.
# Run as: bash screen_saver.sh SLIDE CLOSE_WINDOW ARTIFACT_DIR x11 X_PEER
source "$(dirname "$0")/harness.sh"
peer=${5:?the x_peer helper}

saver_on() {
  E2E_WHY=$("$peer" saver)
  [[ $E2E_WHY == on ]]
}

e2e_start_display
[[ $("$peer" saver) == off ]] || e2e_fail "the screen saver is not off before the game starts"
xset s 3 0
e2e_start_slide
e2e_wait_for 15 "the screen saver to come on while the game idles" saver_on
e2e_expect_running "with the screen saver on"
# Input wakes the display, and the game takes it.
e2e_press 262 120
e2e_release
e2e_expect_moving "the shuffle, after the screen saver"
e2e_note "the screen saver came on over the idle game, which then played on"
