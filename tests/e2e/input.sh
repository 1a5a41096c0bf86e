# The keyboard, the buttons and the bell as a player meets them: every key that types something
# stops a shuffle and a bare modifier does not; Escape stops only the shuffle, then ends the game;
# a burst of clicks during the slowest shuffle leaves no backlog in front of the right button; and
# the quit item's beep is played in full before the program ends.
# CASE names the check.
source "$(dirname "$0")/harness.sh"

start_shuffle() {
  e2e_press 262 120
  e2e_release
  e2e_expect_moving "$1: the shuffle"
}

# Each key, pressed during a shuffle, stops it, and the game plays on.
keys_stop_the_shuffle() {
  local key
  for key in "$@"; do
    start_shuffle "before $key"
    e2e_key "$key"
    e2e_expect_still "after the key $key"
    e2e_expect_running "after the key $key stopped a shuffle"
  done
  e2e_note "each of [$*] stops a shuffle"
}

# The Special menu's slowest speed: the walk then polls four times a second.
slowest_shuffle() {
  start_shuffle "the shuffle to be slowed"
  e2e_press 22 8
  e2e_wait_for 5 "the Special menu to open" e2e_menu_shown 128
  e2e_move 22 88
  e2e_release
  e2e_wait_for 5 "the Special menu to close" e2e_menu_closed slowest-chosen
}

# The raw samples the disk driver wrote: 16-bit mono. Prints "SAMPLES LOUD CROSSINGS": how many
# samples, how many of them sound, and how often the wave changes sign while it sounds.
beep_figures() {
  od -An -v -td2 -w2 "$1" | awk '
    { v = $1 + 0; n++
      if (v > 1000 || v < -1000) { loud++; s = v > 0 ? 1 : -1; if (last != 0 && s != last) c++; last = s } }
    END { printf "%d %d %d\n", n, loud, c }'
}

if [[ $E2E_CASE == quit-beep ]]; then
  # SDL's disk driver writes what it plays to a file, at the pace a device would play it.
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_TMP/played.raw"
fi
e2e_start
case $E2E_CASE in
  keys-text)
    keys_stop_the_shuffle a Z 5 space Return Tab BackSpace comma slash bracketleft minus \
      backslash
    ;;
  keys-navigation)
    keys_stop_the_shuffle Home End Prior Next Insert Delete Up Down Left Right Pause
    ;;
  keys-function)
    # F11 is the host's fullscreen key and types nothing: window_events.fullscreen plays it.
    keys_stop_the_shuffle F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F12
    ;;
  keys-menu-kana)
    # Keys the machine's keyboard has no place for, but keys all the same, and Japanese ones.
    keys_stop_the_shuffle Menu Hiragana_Katakana Henkan Muhenkan
    ;;
  keys-keypad)
    # Xvfb starts with Num Lock off: the keypad's navigation keys, then its digits with it on.
    keys_stop_the_shuffle KP_Home KP_Up KP_Prior KP_Left KP_Begin KP_Right KP_End KP_Down \
      KP_Next KP_Insert KP_Delete KP_Enter KP_Add KP_Subtract KP_Multiply KP_Divide
    xdotool key Num_Lock
    keys_stop_the_shuffle KP_7 KP_5 KP_0 KP_Decimal
    ;;
  modifiers)
    start_shuffle "modifiers alone"
    for key in Shift_L Shift_R Control_L Control_R Alt_L Super_L Caps_Lock Num_Lock; do
      e2e_key "$key"
    done
    e2e_expect_moving "after the modifiers and locks alone"
    e2e_key x
    e2e_expect_still "after a letter"
    e2e_note "modifiers and locks alone stop no shuffle"
    ;;
  escape)
    start_shuffle "Escape"
    e2e_key Escape
    e2e_expect_still "after Escape during the shuffle"
    e2e_expect_running "after Escape stopped the shuffle"
    e2e_key Escape
    e2e_expect_exit 10
    e2e_note "Escape stops the shuffle, and then ends the game with status 0"
    exit 0
    ;;
  backlog)
    slowest_shuffle
    e2e_expect_step "the slowest shuffle"
    read -r x y <<<"$(e2e_root_xy 300 190)"
    xdotool mousemove "$x" "$y" click --repeat 20 --delay 15 1
    started=$(date +%s%N)
    xdotool mousedown 3
    e2e_expect_exit 10
    elapsed_ms=$((($(date +%s%N) - started) / 1000000))
    e2e_note "20 clicks during the slowest shuffle, then the right button: ended ${elapsed_ms} ms later"
    # One poll of the slowest walk comes every 250 ms; a queue of the clicks took seconds.
    ((elapsed_ms <= 1500)) || e2e_fail "the right button took ${elapsed_ms} ms to end the game"
    exit 0
    ;;
  hover-click)
    # A pointer swept across the window and clicked at once, before the game has looked where it
    # went: the click lands where the pointer is, not where the game last saw it.
    e2e_shot start
    e2e_board_reset "$E2E_SHOT"
    for cell in "4 3" "3 3" "3 4" "4 4"; do
      read -r col row <<<"$cell"
      read -r tx ty <<<"$(e2e_root_xy $(e2e_cell_aim "$col" "$row"))"
      read -r ax ay <<<"$(e2e_root_xy 500 300)"
      read -r bx by <<<"$(e2e_root_xy 120 350)"
      xdotool mousemove "$ax" "$ay" mousemove "$bx" "$by" mousemove "$tx" "$ty" click 1
      e2e_board_slide "$col" "$row"
      e2e_expect_board "a click at once after a sweep, on ($col,$row)"
    done
    e2e_note "a click right after a sweep of the pointer lands where the pointer is"
    ;;
  quit-beep)
    e2e_press 22 8
    e2e_wait_for 5 "the File menu to open" e2e_menu_shown 80
    e2e_move 22 56
    e2e_release
    e2e_expect_exit 10
    read -r samples loud crossings <<<"$(beep_figures "$SDL_DISKAUDIOFILE")"
    e2e_note "the disk driver recorded $samples samples, $loud of them sounding, $crossings sign changes"
    # 60 ms of a 2 kHz square wave: about 2880 sounding samples at 48 kHz, 240 sign changes.
    ((loud >= 2800)) || e2e_fail "the quit item's beep was cut short: $loud sounding samples"
    ((crossings >= 230 && crossings <= 250)) ||
      e2e_fail "the beep is no 2 kHz tone: $crossings sign changes in it"
    exit 0
    ;;
  *)
    e2e_fail "no input check is called '$E2E_CASE'"
    ;;
esac
e2e_key Escape
e2e_expect_exit 10
