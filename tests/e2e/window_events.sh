# What a desktop does to a window besides playing in it: the size it opens at on the screens people
# have, sizes far too small, far too large and beyond any display, fullscreen and back, minimising
# and restoring, the first click into it while another window has the focus, the focus taken away
# in the middle of a drag, the close button in the middle of a slow shuffle's pause. None of it may
# crash or hang the game, lose the board or leave the pointer hidden, and the close button always
# ends it with status 0. Nor may a start with the standard streams closed; but the display's going
# away ends the game, with a line that says so and status 1.
# CASE names the event; the fifth argument is the x_peer helper.
source "$(dirname "$0")/harness.sh"
X_PEER=${5:?the x_peer helper}

# A window of 4000x3000 must fit on the screen to be grabbed.
[[ $E2E_CASE != resize-huge ]] || E2E_XVFB_SCREEN=4096x3072x24
# open-on-WIDTHxHEIGHT starts the game on a screen that size.
[[ $E2E_CASE != open-on-* ]] || E2E_XVFB_SCREEN=${E2E_CASE#open-on-}x24
# Fullscreen is the window manager's to carry out, and the click that focuses a window its doing;
# fullscreen-no-wm is what becomes of F11 without one.
# closed-streams starts the game with its standard streams closed.
[[ $E2E_CASE != closed-streams ]] || E2E_CLOSED_STREAMS=1
[[ $E2E_CASE != fullscreen && $E2E_CASE != click-through && $E2E_CASE != focus-release-wm ]] ||
  E2E_WM=1

# --- the window ------------------------------------------------------------------------------

sized_as() {
  e2e_geometry
  E2E_WHY="window at $E2E_WX,$E2E_WY, ${E2E_WW}x$E2E_WH"
  [[ "${E2E_WW}x$E2E_WH" == "$1" ]]
}

# expect_placed X Y WIDTH HEIGHT WHAT: the window comes to be there, that size.
expect_placed() {
  e2e_wait_for 10 "$5: the window to come to $1,$2, $3x$4" e2e_placed_as "$1" "$2" "$3" "$4"
}

# fitted_as REF NAME: a window smaller than the screen shows all of REF's screen fitted to it,
# each window pixel the mean of the screen pixels under it (as ImageMagick's -scale takes it, within
# two per cent for its rounding), between black bars.
fitted_as() {
  e2e_geometry
  E2E_SHOT_COUNT=$((E2E_SHOT_COUNT + 1))
  E2E_SHOT="$E2E_ART/$(printf '%03d' "$E2E_SHOT_COUNT")-$2.png"
  e2e_grab
  "$E2E_CONVERT" "$E2E_WINDOW_SHOT" "$E2E_SHOT"
  local off lit
  off=$("$E2E_CONVERT" "$E2E_WINDOW_SHOT" -crop "${E2E_PW}x$E2E_PH+$E2E_OX+$E2E_OY" +repage \
    "(" "$1" -scale "${E2E_PW}x$E2E_PH!" ")" -compose difference -composite -separate \
    -evaluate-sequence max -threshold 2% -format '%[fx:round(w*h*mean)]' info:)
  lit=$(e2e_bars_lit)
  E2E_WHY="$E2E_SHOT: $off of its ${E2E_PW}x$E2E_PH pixels unlike $1 fitted, $lit of the bars lit"
  [[ $off == 0 && $lit == 0 ]]
}
expect_fitted() {
  e2e_wait_for 10 "$2: the window to show the whole screen fitted" fitted_as "$1" "$2"
}

# --- the pointer as the server draws it ------------------------------------------------------

# pointer_looks X Y: the pointer put over emulated (x, y), and its picture as "W H OPAQUE".
pointer_looks() {
  e2e_pointer_to "$1" "$2"
  "$X_PEER" pointer
}

# A shown pointer is the arrow drawn at the screen's scale; a hidden one has no opaque pixel.
pointer_shown() {
  local w h opaque
  read -r w h opaque <<<"$(pointer_looks "$1" "$2")"
  E2E_WHY="the pointer is ${w}x$h with $opaque opaque pixels, the screen at scale $E2E_SCALE"
  ((opaque > 0 && w == 16 * E2E_SCALE && h == 16 * E2E_SCALE))
}
pointer_hidden() {
  local w h opaque
  read -r w h opaque <<<"$(pointer_looks "$1" "$2")"
  E2E_WHY="the pointer is ${w}x$h with $opaque opaque pixels"
  ((opaque == 0))
}
expect_pointer_shown() {
  e2e_wait_for 5 "$3: the pointer to show over ($1,$2)" pointer_shown "$1" "$2"
}

# --- another window that takes the focus -----------------------------------------------------

THIEF_PID=""
# In the top left corner of the root window, where the game's window never is in these cases.
THIEF_X=4
THIEF_Y=4
take_focus() {
  "$X_PEER" take-focus "$THIEF_X" "$THIEF_Y" >"$E2E_ART/thief.out" 2>"$E2E_ART/thief.err" &
  THIEF_PID=$!
  e2e_wait_for 10 "another window to take the focus" focus_taken
}
focus_taken() {
  e2e_running "$THIEF_PID" || e2e_fail "x_peer ended: $(cat "$E2E_ART/thief.err")"
  local id focus
  id=$(head -n1 "$E2E_ART/thief.out")
  E2E_WHY="x_peer has not said its window yet"
  [[ -n $id ]] || return 1
  focus=$(xdotool getwindowfocus)
  E2E_WHY="the focus is on window $focus, x_peer's is $id"
  [[ $focus == "$id" ]]
}
# The other window goes, and the game's gets the focus back, as a window manager gives it.
give_focus_back() {
  e2e_stop "$THIEF_PID"
  THIEF_PID=""
  timeout 10 xdotool windowfocus --sync "$E2E_WIN"
}

# The pointer over the other window, off the game's.
pointer_to_thief() {
  xdotool mousemove $((THIEF_X + 16)) $((THIEF_Y + 16))
  e2e_wait_for 5 "the pointer to get onto the other window" pointer_on_thief
  sleep "$E2E_BEAT"
}
pointer_on_thief() {
  E2E_WHY="the pointer is at $(e2e_pointer_root)"
  [[ $(e2e_pointer_root) == "$((THIEF_X + 16)) $((THIEF_Y + 16))" ]]
}

# --- minimising: as the X server sees it, and as a compositing window manager does it ---------

# Without a window manager, what iconifying does at the X level is the unmap; a compositing
# manager instead keeps the window mapped and only marks it hidden, so no expose comes back.
hide_window() {
  case $1 in
    unmap) xdotool windowunmap --sync "$E2E_WIN" ;;
    hidden) xprop -id "$E2E_WIN" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN ;;
  esac
}
show_window() {
  case $1 in
    unmap) xdotool windowmap --sync "$E2E_WIN" ;;
    hidden) xprop -id "$E2E_WIN" -remove _NET_WM_STATE ;;
  esac
  timeout 10 xdotool windowfocus --sync "$E2E_WIN"
}

# cpu_percent SECONDS: the game's share of a core over that long, all its threads, in per cent.
cpu_percent() {
  local before after
  before=$(awk '{ print $14 + $15 }' "/proc/$E2E_SLIDE_PID/stat")
  sleep "$1"
  after=$(awk '{ print $14 + $15 }' "/proc/$E2E_SLIDE_PID/stat")
  awk -v ticks=$((after - before)) -v hz="$(getconf CLK_TCK)" -v s="$1" \
    'BEGIN { printf "%.2f", 100 * ticks / hz / s }'
}

# A while out of sight, long enough for the game to have drawn many frames nobody saw.
out_of_sight() {
  hide_window "$1"
  sleep 1
  e2e_expect_running "while the window was minimised ($1)"
}

# --- the game --------------------------------------------------------------------------------

click_slides() {
  local x y
  read -r x y <<<"$(e2e_cell_aim "$1" "$2")"
  e2e_click "$x" "$y"
  e2e_board_slide "$1" "$2"
  e2e_expect_board "$3: a click on ($1,$2)"
}

start_shuffle() {
  e2e_press 262 120
  e2e_release
  e2e_expect_moving "$1: the shuffle"
}

# While a shuffle runs only the cells change: the rest of the screen is where the layout puts it,
# between black bars, and the tiles go on moving.
shuffling_in_place() {
  e2e_shot "$1" || return 1
  E2E_WHY="bars lit: $(e2e_bars_lit); probes: $(e2e_colours "$E2E_SHOT" 0 17 639 17 0 18 639 399 \
    262 150 265 114 265 115)"
  [[ $E2E_WHY == "bars lit: 0; probes: 000000 000000 FFFFFF FFFFFF 000000 000000 AAAAAA" ]]
}
expect_shuffling_in_place() {
  e2e_wait_for 10 "$1: the screen drawn in place" shuffling_in_place "$1"
  e2e_expect_moving "$1"
}

# Holds the emblem pressed until the menu's box is drawn, its bottom at y $1.
hold_menu_open() {
  e2e_press 22 8
  e2e_wait_for 5 "the menu to open" menu_shown "$1"
}
# The item whose middle is at y $1 shows as selected: its bar black.
item_selected() {
  e2e_shot item-selected
  E2E_WHY=$(e2e_colours "$E2E_SHOT" 17 $(($1 - 2)) 79 $(($1 - 2)))
  [[ $E2E_WHY == "000000 000000" ]]
}
menu_shown() {
  e2e_shot menu-open
  E2E_WHY=$(e2e_colours "$E2E_SHOT" 16 18 80 "$1" 16 $(($1 + 1)))
  [[ $E2E_WHY == "000000 000000 FFFFFF" ]]
}

e2e_start
e2e_shot start
start=$E2E_SHOT
e2e_board_reset "$start"
expect_pointer_shown 500 300 "at start"

case $E2E_CASE in
  open-on-*)
    # The largest whole scale that fits in nine tenths of the screen, and at least 1; the whole
    # window on the screen, so that the File menu can be reached.
    screen=${E2E_CASE#open-on-}
    declare -A opens=([1366x768]=640x400 [1920x1200]=1280x800 [3840x2160]=2560x1600
      [1024x768]=640x400 [800x600]=640x400)
    size=${opens[$screen]:?no window size is known for a $screen screen}
    [[ "${E2E_WW}x$E2E_WH" == "$size" ]] ||
      e2e_fail "on $screen the window opened ${E2E_WW}x$E2E_WH, not $size"
    ((E2E_WX >= 0 && E2E_WY >= 0 && E2E_WX + E2E_WW <= ${screen%x*} &&
      E2E_WY + E2E_WH <= ${screen#*x})) ||
      e2e_fail "on $screen the window at $E2E_WX,$E2E_WY, ${E2E_WW}x$E2E_WH is not all on it"
    hold_menu_open 80
    e2e_move 22 40
    e2e_release
    e2e_expect_moving "on $screen: the shuffle chosen from the File menu"
    e2e_key space
    e2e_expect_still "on $screen: the shuffle stopped by a key"
    e2e_note "on $screen the window opens ${E2E_WW}x$E2E_WH at $E2E_WX,$E2E_WY"
    ;;
  fullscreen)
    # Away from where it opened and not at its start size, so that what comes back is this
    # window. The window manager's frame lies around the window, where the harness looks.
    xdotool windowmove "$E2E_WIN" 100 80 windowsize "$E2E_WIN" 900 600
    e2e_wait_for 10 "the window to take 900x600" sized_as 900x600
    ((E2E_WX > 90 && E2E_WX < 130 && E2E_WY > 70 && E2E_WY < 130)) ||
      e2e_fail "the window was moved to 100,80 and came to $E2E_WX,$E2E_WY"
    wx=$E2E_WX
    wy=$E2E_WY
    e2e_expect_screen "$start" "moved and resized"

    e2e_key F11
    expect_placed 0 0 2000 1300 "F11"
    ((E2E_SCALE == 3 && E2E_OX == 40 && E2E_OY == 50)) ||
      e2e_fail "the harness lays fullscreen out at scale $E2E_SCALE +$E2E_OX+$E2E_OY"
    e2e_expect_screen "$start" "fullscreen"
    expect_pointer_shown 500 300 "fullscreen"
    click_slides 4 3 "fullscreen"
    e2e_key F11
    expect_placed "$wx" "$wy" 900 600 "F11 again"
    click_slides 4 4 "back from fullscreen"
    e2e_expect_screen "$start" "back from fullscreen"

    # The host's keys during a shuffle: each toggles, and the shuffle runs on through them all.
    xdotool windowsize "$E2E_WIN" 1280 800
    expect_placed "$wx" "$wy" 1280 800 "resized to 1280x800"
    start_shuffle "windowed"
    e2e_key F11
    expect_placed 0 0 2000 1300 "F11 during a shuffle"
    expect_shuffling_in_place "fullscreen by F11 during a shuffle"
    e2e_key alt+Return
    expect_placed "$wx" "$wy" 1280 800 "Alt+Enter during a shuffle"
    expect_shuffling_in_place "back by Alt+Enter during a shuffle"
    # Held down, the keys repeat: they toggle once, and no repeat stops the shuffle.
    xdotool keydown alt keydown KP_Enter
    sleep 1
    xdotool keyup KP_Enter keyup alt
    expect_placed 0 0 2000 1300 "Alt and the keypad's Enter held during a shuffle"
    expect_shuffling_in_place "fullscreen by Alt and the keypad's Enter, held"
    # The right box of the title bar, where the fullscreen layout has it, stops the shuffle.
    e2e_click 340 120
    e2e_expect_still "the right box clicked in fullscreen"
    e2e_shot shuffle-stopped
    stopped=$E2E_SHOT
    e2e_key F11
    expect_placed "$wx" "$wy" 1280 800 "F11 after the shuffle"
    e2e_expect_screen "$stopped" "the shuffle stopped, back in the window"

    # Enter without Alt is the program's, and stops a shuffle.
    start_shuffle "for Enter"
    e2e_key Return
    e2e_expect_still "Enter alone during a shuffle"
    ;;
  fullscreen-no-wm)
    # With no window manager nobody carries fullscreen out, and SDL takes the window to be as large
    # as the display while it stays as it was. The game goes by the window as it is: F11 changes
    # nothing to be seen, and the game plays on in it.
    xdotool windowmove "$E2E_WIN" 100 80 windowsize "$E2E_WIN" 900 600
    expect_placed 100 80 900 600 "moved and resized"
    e2e_expect_screen "$start" "moved and resized"
    e2e_key F11
    e2e_expect_board_kept "F11 without a window manager"
    e2e_same_screen "$start" "F11 without a window manager" || e2e_fail "after F11: $E2E_WHY"
    e2e_placed_as 100 80 900 600 || e2e_fail "after F11: $E2E_WHY"
    expect_pointer_shown 500 300 "F11 without a window manager"
    click_slides 4 3 "F11 without a window manager"
    e2e_key F11
    e2e_expect_board_kept "F11 again without a window manager"
    e2e_placed_as 100 80 900 600 || e2e_fail "after F11 again: $E2E_WHY"
    click_slides 4 4 "F11 again without a window manager"
    ;;
  closed-streams)
    # Each standard stream is the null device, not one of the connections the game opened after
    # (the display's, the sound server's), which would then hear what the game and its libraries
    # say on standard output and error.
    for fd in 0 1 2; do
      stream=$(readlink "/proc/$E2E_SLIDE_PID/fd/$fd")
      [[ $stream == /dev/null ]] || e2e_fail "started with it closed, descriptor $fd is $stream"
    done
    click_slides 4 3 "started with its standard streams closed"
    ;;
  lost-display)
    # The X server goes away in the middle of a game, as when a remote session drops: the game
    # ends at once, says so in a line of its own that names the display, and fails.
    e2e_stop "$E2E_XVFB_PID"
    E2E_XVFB_PID=""
    e2e_expect_lost_display "slide: lost the connection to the X display $DISPLAY"
    e2e_note "lost-display: the game ends with status 1 and a line that names the display"
    exit 0
    ;;
  click-through)
    # The window manager gives the game's window the focus back on a click into it, and that
    # click slides a tile too.
    take_focus
    click_slides 4 3 "the first click, into a window without the focus"
    [[ $(xdotool getwindowfocus) == "$E2E_WIN" ]] || e2e_fail "the click did not focus the window"
    e2e_stop "$THIEF_PID"
    THIEF_PID=""
    ;;
  resize-small)
    # Without a window manager the X server takes any size, and below the screen's either way the
    # window shows all of the screen fitted to it, never a part.
    for size in 300x200 500x320 639x400 640x399 100x300 1x1; do
      e2e_resize 360 250 "${size%x*}" "${size#*x}"
      expect_fitted "$start" "$size"
    done
    expect_pointer_shown 0 0 "1x1"

    # The File menu held open in a small window shows as it does in a large one, hides the
    # pointer over the emblem, and closes again.
    e2e_resize 360 250 1280 800
    e2e_expect_screen "$start" "back to 1280x800"
    hold_menu_open 80
    menu=$E2E_SHOT
    e2e_move 150 100
    e2e_release
    e2e_resize 360 250 320 200
    expect_fitted "$start" 320x200
    e2e_press 22 8
    expect_fitted "$menu" 320x200-menu-open
    e2e_wait_for 5 "320x200: the pointer to hide over the open menu's emblem" pointer_hidden 22 8
    e2e_move 150 100
    e2e_release
    expect_fitted "$start" 320x200-menu-closed
    expect_pointer_shown 150 100 "320x200, after the menu"

    # A click on a tile in the small window slides that tile, and the window shows the board
    # moved; a large window shows it as modelled.
    read -r x y <<<"$(e2e_cell_aim 4 3)"
    e2e_click "$x" "$y"
    e2e_board_slide 4 3
    e2e_resize 360 250 1280 800
    e2e_expect_board "back to 1280x800, after a click at 320x200"
    e2e_shot moved
    moved=$E2E_SHOT
    e2e_resize 360 250 320 200
    expect_fitted "$moved" 320x200-moved

    e2e_resize 360 250 1280 800
    e2e_expect_screen "$moved" "back to 1280x800"
    click_slides 4 4 "back to 1280x800"
    expect_pointer_shown 500 300 "back to 1280x800"
    ;;
  resize-huge)
    e2e_resize 0 0 4000 3000
    ((E2E_SCALE == 6)) || e2e_fail "the harness lays a 4000x3000 window out at scale $E2E_SCALE"
    e2e_expect_screen "$start" 4000x3000
    expect_pointer_shown 500 300 4000x3000
    click_slides 4 3 4000x3000
    e2e_shot before-shrinking
    huge=$E2E_SHOT

    e2e_resize 360 250 1280 800
    e2e_expect_screen "$huge" "back to 1280x800"
    click_slides 4 4 "back to 1280x800"
    expect_pointer_shown 500 300 "back to 1280x800"
    ;;
  resize-beyond)
    # Asked for a window far larger than any display, the game keeps it to the largest size. The
    # screen is too small to look into such a window; that it lives through it and shows the
    # screen once it is smaller again is what counts.
    xdotool windowmove "$E2E_WIN" 0 0 windowsize "$E2E_WIN" 32000 20000
    expect_placed 0 0 8192 8192 "32000x20000 asked for"
    sleep 1
    e2e_expect_running "a window of 32000x20000 asked for"
    e2e_placed_as 0 0 8192 8192 || e2e_fail "the window did not stay at 8192x8192: $E2E_WHY"

    e2e_resize 360 250 1280 800
    e2e_expect_screen "$start" "back to 1280x800"
    click_slides 4 3 "back to 1280x800"
    expect_pointer_shown 500 300 "back to 1280x800"
    ;;
  minimise-unmap | minimise-hidden)
    how=${E2E_CASE#minimise-}
    out_of_sight "$how"
    show_window "$how"
    e2e_expect_screen "$start" "restored ($how)"
    click_slides 4 3 "restored ($how)"
    expect_pointer_shown 500 300 "restored ($how)"

    # The walk goes on while nobody sees it, and is seen again once the window is back.
    start_shuffle "before minimising ($how)"
    out_of_sight "$how"
    show_window "$how"
    e2e_expect_moving "the shuffle, restored ($how)"
    e2e_key space
    e2e_expect_still "the shuffle restored ($how), stopped by a key"
    expect_pointer_shown 500 300 "the shuffle restored ($how)"

    # A window manager closes a minimised window too, from its task list.
    hide_window "$how"
    ;;
  minimised-costs-nothing)
    # A minimised window is one nobody sees, and the game does not run in it however busy it was,
    # by the same rule that stills a hidden page: the fastest shuffle, which takes much of a core
    # while it shows, takes next to none minimised either way, and goes on once the window is back.
    start_shuffle "before minimising"
    shown=$(cpu_percent 2)
    ((${shown%.*} > 20)) || e2e_fail "the shown shuffle took only $shown % of a core"
    for how in unmap hidden; do
      hide_window "$how"
      sleep 0.5
      hidden=$(cpu_percent 5)
      show_window "$how"
      awk -v p="$hidden" 'BEGIN { exit !(p <= 1) }' ||
        e2e_fail "minimised ($how), the shuffle took $hidden % of a core"
      e2e_expect_moving "the shuffle, restored ($how)"
      e2e_note "the fastest shuffle: $shown % of a core shown, $hidden % minimised ($how)"
    done
    e2e_key space
    e2e_expect_still "the shuffle restored, stopped by a key"
    ;;
  focus-drag)
    # A drag of two tiles, and the focus goes while the button is still down; it is let go over
    # the other window, where the game cannot see it.
    read -r x y <<<"$(e2e_cell_aim 4 3)"
    e2e_press "$x" "$y"
    e2e_board_slide 4 3
    e2e_expect_board "the drag's press on (4,3)"
    read -r x y <<<"$(e2e_cell_aim 3 3)"
    e2e_move "$x" "$y"
    e2e_board_slide 3 3
    e2e_expect_board "the drag into (3,3)"
    take_focus
    pointer_to_thief
    e2e_release
    give_focus_back

    # Were the button still down for the game, the pointer would drag these tiles along.
    for cell in "2 3" "3 2" "4 3" "3 4"; do
      read -r col row <<<"$cell"
      read -r x y <<<"$(e2e_cell_aim "$col" "$row")"
      e2e_move "$x" "$y"
    done
    e2e_expect_board_kept "the pointer moved over the tiles around the empty cell after the drag"
    e2e_expect_running "after the focus went during a drag"
    expect_pointer_shown 500 300 "after the focus went during a drag"
    click_slides 3 2 "the first click after the focus went during a drag"
    click_slides 3 3 "the second click after the focus went during a drag"
    ;;
  focus-release | focus-release-wm)
    # A press on the desktop area, held while another window takes the focus, and let go over
    # the title bar's left box, then over a tile beside the empty cell: the program never saw
    # those presses do anything, and their releases do nothing either.
    for target in "262 120" "$(e2e_cell_aim 4 3)"; do
      e2e_press 500 300
      take_focus
      read -r x y <<<"$target"
      e2e_move "$x" "$y"
      e2e_release
      e2e_expect_board_kept "the button let go over ($x,$y) after the focus went"
      e2e_expect_screen "$start" "the button let go over ($x,$y) after the focus went"
      give_focus_back
    done
    click_slides 4 3 "the first click after the focus came back"
    ;;
  focus-menu)
    # The File menu held open, the pointer hidden over the emblem; the focus goes, and the button
    # is let go over the other window. The game must close the menu and show the pointer again,
    # with nothing chosen.
    hold_menu_open 80
    e2e_wait_for 5 "the pointer to hide over the open menu's emblem" pointer_hidden 22 8
    take_focus
    e2e_wait_for 5 "the menu to close when the focus went" e2e_menu_closed focus-gone
    expect_pointer_shown 150 150 "the menu closed when the focus went"
    pointer_to_thief
    e2e_release
    give_focus_back
    e2e_menu_closed menu-after-the-release || e2e_fail "after the release: $E2E_WHY"
    e2e_expect_screen "$start" "the menu closed when the focus went"
    e2e_expect_board_kept "the menu closed when the focus went"
    expect_pointer_shown 500 300 "after the focus came back"
    ;;
  focus-menu-quit | focus-menu-sort)
    # The File menu held open on an item, and the focus goes: the player never let go over the
    # item, so nothing is carried out; the game neither ends nor shuffles.
    if [[ $E2E_CASE == focus-menu-quit ]]; then item_y=56; else item_y=40; fi
    hold_menu_open 80
    e2e_move 22 "$item_y"
    e2e_wait_for 5 "the item to be selected" item_selected "$item_y"
    take_focus
    e2e_wait_for 5 "the menu to close when the focus went" e2e_menu_closed focus-gone
    e2e_expect_running "after the focus went with the menu held on an item"
    pointer_to_thief
    e2e_release
    give_focus_back
    e2e_expect_screen "$start" "the menu closed when the focus went from its item"
    e2e_expect_board_kept "the menu closed when the focus went from its item"
    e2e_expect_running "after the focus came back"
    ;;
  close-slow-shuffle)
    # The slowest walk waits a quarter of a second after each step, and that is where the close
    # button finds it.
    start_shuffle "the shuffle to be slowed"
    hold_menu_open 128
    e2e_move 22 88
    e2e_shot slowest-selected
    e2e_expect_colours "$E2E_SHOT" bar-left 17 81 000000 bar-right 79 94 000000
    e2e_release
    e2e_wait_for 5 "the Special menu to close" e2e_menu_closed shuffle-menu-closed
    e2e_expect_step "the slowest walk"
    ;;
  *)
    e2e_fail "no window event is called '$E2E_CASE'"
    ;;
esac

e2e_close_button
e2e_expect_exit 10
e2e_note "$E2E_CASE: the game lives through it, and the close button ends it with status 0"
