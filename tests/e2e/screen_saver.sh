# A puzzle left open lets the display sleep.
# x11: with the X server's screen saver set to come on after three seconds without input, it comes
# on while the game sits idle, and the game plays on under it.
# wayland: under sway, headless, which offers the idle-inhibit protocol (weston here does not), the
# game's own window and SDL's window in its place ask for no idle inhibitor; SDL's window told by
# the environment to keep the display awake does ask for one, so that the check can fail.
# Run as: bash screen_saver.sh SLIDE CLOSE_WINDOW ARTIFACT_DIR x11 X_PEER
#         bash screen_saver.sh SLIDE CLOSE_WINDOW ARTIFACT_DIR wayland REFUSE_OWN_WINDOW
source "$(dirname "$0")/harness.sh"

x11_saver() {
  local peer=${1:?the x_peer helper}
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
}

# Runs the game (the environment given first) until sway shows its window and a second more, and
# counts in INHIBITORS the idle inhibitors it asked sway for meanwhile.
inhibitors_asked() {
  local name=$1 from
  shift
  from=$(($(wc -l <"$E2E_ART/sway.log") + 1))
  mkdir -p "$E2E_TMP/$name"
  env -u DISPLAY XDG_RUNTIME_DIR="$E2E_TMP/$name" WAYLAND_DISPLAY="$E2E_SWAY_DIR/wayland-1" \
    DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent SDL_VIDEODRIVER=wayland "$@" "$E2E_SLIDE" \
    >"$E2E_ART/slide.stdout" 2>"$E2E_ART/slide.stderr" &
  E2E_SLIDE_PID=$!
  shown() {
    e2e_expect_running "before its window showed"
    swaymsg -s "$E2E_SWAY_SOCKET" -t get_tree | grep -q '"name": "SLIDE"'
  }
  e2e_wait_for 20 "sway to show the game's window ($name)" shown
  sleep 1
  e2e_expect_running "a second after its window showed ($name)"
  e2e_stop "$E2E_SLIDE_PID"
  E2E_SLIDE_PID=""
  mv "$E2E_ART/slide.stdout" "$E2E_ART/$name.stdout"
  mv "$E2E_ART/slide.stderr" "$E2E_ART/$name.stderr"
  INHIBITORS=$(tail -n "+$from" "$E2E_ART/sway.log" | grep -c 'create_inhibitor(' || true)
}

wayland_saver() {
  local refuse=${1:?the library that refuses the own window}
  E2E_SWAY_LOG_REQUESTS=1 e2e_start_sway
  # The desktop's D-Bus screen saver, which SDL would ask first, is out of reach: only Wayland's
  # protocol is left to SDL.
  local own sdl kept
  inhibitors_asked own
  own=$INHIBITORS
  grep -q 'global([0-9]*, "zwp_idle_inhibit_manager_v1"' "$E2E_ART/sway.log" ||
    e2e_fail "sway offered the game no idle-inhibit manager, so no inhibitor could be seen"
  inhibitors_asked sdl-window LD_PRELOAD="$refuse"
  sdl=$INHIBITORS
  inhibitors_asked sdl-window-kept-awake LD_PRELOAD="$refuse" SDL_VIDEO_ALLOW_SCREENSAVER=0
  kept=$INHIBITORS
  ((kept > 0)) || e2e_fail "SDL's window kept awake asked for no inhibitor: the check sees nothing"
  ((own == 0)) || e2e_fail "the game's own window asked for $own idle inhibitors"
  ((sdl == 0)) || e2e_fail "SDL's window asked for $sdl idle inhibitors"
  e2e_note "no idle inhibitor from either window; SDL's window kept awake asked for $kept"
}

case $E2E_CASE in
  x11) x11_saver "${5:-}" ;;
  wayland) wayland_saver "${5:-}" ;;
  *) e2e_fail "no screen saver check is called '$E2E_CASE'" ;;
esac
