# What is Wayland's own, with E2E_WAYLAND=1. No client may move the pointer there: the game's
# placing of it at start leaves the real pointer free and where it was, the game's arrow shows
# wherever it goes over the window, and a click lands where it really is. The title bar and its
# buttons are libdecor's: dragging the bar moves the window, and the game plays on in its new place;
# its maximise button has the game draw the screen anew in the larger window, between black bars.
# When the compositor goes away, the game fails with a line that says so. The window is the game's
# own, so that no GL driver is loaded for it; where that window cannot be had (sdl-window, with the
# library that refuses it preloaded), SDL's window stands in and plays the same. On an output of
# scale 2 (scaled-output, its size set by the journey's environment) the window draws the screen
# sharp in the output's pixels; on a small one, where even one of weston's units a screen pixel is
# too large, it opens as it would on those pixels without the scale.
# A window opened on an output of scale 1 beside one of scale 2 (second-output) draws at scale 1
# there, at the screen's own pixels at least.
# CASE names the check; sdl-window takes the library to preload after it, scaled-output and
# second-output the picture tool.
source "$(dirname "$0")/harness.sh"

[[ -n $E2E_WAYLAND ]] || e2e_fail "wayland.sh runs with E2E_WAYLAND=1"

# weston's pointer: where its image is, as "X Y" in weston's output.
weston_pointer() {
  weston-debug scene-graph 2>/dev/null |
    awk '/, cursor, /{ found = 1; next } found && /position:/ { print; exit }' |
    sed -n 's/.*position: (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)).*/\1 \2/p'
}

# weston draws the image at emulated (x, y), where the pointer stands, and has shown it.
pointer_drawn_at() {
  local want s=$E2E_WESTON_SCALE
  want=$(e2e_root_xy "$1" "$2")
  read -r wx wy <<<"$want"
  E2E_WHY="weston's pointer image is at $(weston_pointer), the pointer at root $want"
  [[ $(weston_pointer) == "$(((wx - E2E_WESTON_X) / s)) $(((wy - E2E_WESTON_Y) / s))" ]] || return 1
  weston-debug scene-graph | grep -q 'repaint status: no repaint' || sleep "$E2E_BEAT"
}

# The pixels of weston's output over 16 x 16 screen pixels from the pointer's tip: the arrow at the
# screen's scale, black outline and white fill, over the grey of the menu bar.
arrow_shown() {
  local picture="$E2E_ART/arrow.png" x y s=$E2E_SCALE
  local side=$((16 * s))
  read -r x y <<<"$(e2e_root_xy 400 0)"
  # weston draws the image from the whole unit the pointer is in.
  x=$((x - (x - E2E_WESTON_X) % E2E_WESTON_SCALE))
  y=$((y - (y - E2E_WESTON_Y) % E2E_WESTON_SCALE))
  timeout 10 "$E2E_IMPORT" -silent -window root -crop "${side}x$side+$x+$y" +repage "$picture"
  local black white grey
  black=$(e2e_count "$picture" 0 0 $((side - 1)) $((side - 1)) 000000)
  white=$(e2e_count "$picture" 0 0 $((side - 1)) $((side - 1)) FFFFFF)
  grey=$(e2e_count "$picture" 0 0 $((side - 1)) $((side - 1)) AAAAAA)
  E2E_WHY="$black black, $white white and $grey grey pixels in $picture"
  ((black == s * s * ARROW_OUTLINE && white == s * s * ARROW_FILL &&
    grey == side * side - black - white))
}

# The pointer taken over the menu bar, where the game's arrow must show ('#' is its outline, 'o'
# its fill), and then a click on (4,3) where the pointer is, which must slide that tile.
arrow_then_click() {
  e2e_move 400 0
  e2e_wait_for 10 "weston to draw the pointer over the menu bar" pointer_drawn_at 400 0
  ARROW_OUTLINE=43
  ARROW_FILL=52
  e2e_wait_for 10 "the game's arrow over the menu bar" arrow_shown
  local x y
  read -r x y <<<"$(e2e_cell_aim 4 3)"
  e2e_click "$x" "$y"
  e2e_board_slide 4 3
  e2e_expect_board "$1"
}

# libdecor's maximise button, then the board kept between black bars, and a click on cell ($1, $2).
# Its buttons stand 32 pixels apart at the right end of the title bar, the close button last.
maximised_plays() {
  local ww=$E2E_WW x y
  e2e_title_bar 48
  sleep "$E2E_BEAT"
  xdotool click 1
  grown() {
    e2e_geometry
    E2E_WHY="the window is ${E2E_WW}x$E2E_WH"
    ((E2E_WW > ww))
  }
  e2e_wait_for 10 "the window to take the whole output" grown
  e2e_expect_board_kept "the board in the maximised window"
  local lit
  lit=$(e2e_bars_lit)
  ((lit == 0)) || e2e_fail "$lit pixels of the bars around the screen are not black"
  read -r x y <<<"$(e2e_cell_aim "$1" "$2")"
  e2e_click "$x" "$y"
  e2e_board_slide "$1" "$2"
  e2e_expect_board "a click on ($1,$2) in the maximised window"
}

# How many of weston's configures of the game's window the game has answered, and whether it has
# committed the window's surface since the last answer: "ANSWERS COMMITTED", from the protocol log,
# for the last window the game made.
game_answers() {
  local log=$E2E_ART/protocol.log client
  client=$(awk '$5 == "rq" && $6 ~ /^xdg_toplevel@[0-9]+\.set_title\("SLIDE"\)$/ { print $4; exit }' "$log")
  awk -v client="$client" '$4 != client || $5 != "rq" { next }
    $6 ~ /\.get_xdg_surface\(/ { xdg = $8; sub(/,$/, "", xdg); surface = $9; sub(/\)$/, "", surface); answers = 0 }
    index($6, xdg ".ack_configure(") == 1 { answers++; committed = 0 }
    $6 == surface ".commit()" { committed = 1 }
    END { print answers + 0, committed + 0 }' "$log"
}

# The game has answered more than $1 configures, and committed its surface after the last.
answered_beyond() {
  local answers committed
  read -r answers committed <<<"$(game_answers)"
  E2E_WHY="$answers configures answered, the surface committed after the last: $committed"
  ((answers > $1 && committed == 1))
}

# How the game's threads spent SECONDS: "PERCENT WAKES", its share of a core and how often its
# threads went to sleep and woke again.
cost() {
  local ticks=0 wakes=0 t
  read_cost() {
    ticks=$(awk '{ print $14 + $15 }' "/proc/$E2E_SLIDE_PID/stat")
    wakes=$(cat /proc/"$E2E_SLIDE_PID"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }')
  }
  read_cost
  local ticks0=$ticks wakes0=$wakes
  sleep "$1"
  read_cost
  awk -v t=$((ticks - ticks0)) -v hz="$(getconf CLK_TCK)" -v s="$1" -v w=$((wakes - wakes0)) \
    'BEGIN { printf "%.2f %d\n", 100 * t / hz / s, w }'
}

e2e_start_display
# Every request the game makes of weston, for the checks that look at them.
weston-debug -o "$E2E_ART/protocol.log" proto 2>/dev/null &
PROTOCOL_PID=$!
# Once the log shows another client's requests, it will show the game's.
protocol_logged() {
  weston-debug scene-graph >/dev/null 2>&1
  [[ -s $E2E_ART/protocol.log ]]
}
e2e_wait_for 10 "weston to log the requests made of it" protocol_logged
if [[ $E2E_CASE == sdl-window ]]; then
  E2E_SLIDE_PRELOAD=${5:?the library that refuses the own window}
fi
# The start screen as the same program on the memory host draws it, at the window's size.
memory_start() {
  "$PICTURE" start "$E2E_ART/memory-start-x2.png"
  "$E2E_CONVERT" "$E2E_ART/memory-start-x2.png" -sample "$1!" "$E2E_ART/memory-start.png"
}

if [[ $E2E_CASE == second-output ]]; then
  # The first output, of scale 2, is the one the window is first drawn for; weston puts it on the
  # second, where the pointer is. There it comes to draw at scale 1, grown from 320 x 200 units to
  # the screen's own pixels.
  PICTURE=${5:?the picture tool}
  [[ -n $E2E_WESTON_SECOND ]] || e2e_fail "second-output runs with E2E_WESTON_SECOND"
  e2e_second_output
  xdotool mousemove 10 10
  SDL_VIDEODRIVER=wayland "$E2E_SLIDE" >"$E2E_ART/slide.stdout" 2>"$E2E_ART/slide.stderr" &
  E2E_SLIDE_PID=$!
  e2e_wait_for 20 "the game's window to show in weston" e2e_wayland_mapped
  grown() {
    e2e_geometry
    E2E_WHY="the window is ${E2E_WW}x$E2E_WH at $E2E_WX,$E2E_WY"
    [[ "${E2E_WW}x$E2E_WH" == 640x400 ]] && ((E2E_WX >= 0))
  }
  e2e_wait_for 10 "a window of 640x400 pixels on the output of scale 1" grown
  # Placed as it was, half as wide, it may reach beyond the output now: by its title bar to the
  # output's left edge, in two steps.
  xdotool mousemove $((E2E_WX + 40)) $((E2E_WY - 12))
  sleep "$E2E_BEAT"
  xdotool mousedown 1
  sleep "$E2E_BEAT"
  dx=$((10 - E2E_WX))
  xdotool mousemove_relative -- $((dx / 2)) 0
  sleep "$E2E_BEAT"
  xdotool mousemove_relative -- $((dx - dx / 2)) 0
  sleep "$E2E_BEAT"
  xdotool mouseup 1
  at_left() {
    e2e_geometry
    E2E_WHY="the window is at $E2E_WX,$E2E_WY"
    ((E2E_WX == 10))
  }
  e2e_wait_for 10 "the window at the output's left edge" at_left
  memory_start 640x400
  e2e_expect_screen "$E2E_ART/memory-start.png" "the start screen on the output of scale 1"
  e2e_board_reset "$E2E_SHOT"
  read -r x y <<<"$(e2e_cell_aim 4 3)"
  e2e_click "$x" "$y"
  e2e_board_slide 4 3
  e2e_expect_board "a click on (4,3) on the output of scale 1"
  e2e_note "opened on the output of scale 1, the window drew 640x400 pixels there and played"
  e2e_key Escape
  e2e_expect_exit 10
  e2e_stop "$PROTOCOL_PID"
  exit 0
fi

if [[ $E2E_CASE == scaled-output ]]; then
  PICTURE=${5:?the picture tool}
  OUTPUT_W=$((E2E_WESTON_W * E2E_WESTON_SCALE))
  OUTPUT_H=$((E2E_WESTON_H * E2E_WESTON_SCALE))
  # The screen's scale in pixels the window opens at, by the output's pixels at scale 2.
  declare -A OPENS_AT=([1366x768]=1 [1900x1200]=2)
  ((E2E_WESTON_SCALE == 2)) || e2e_fail "scaled-output runs at scale 2"
  OPEN_SCALE=${OPENS_AT[${OUTPUT_W}x$OUTPUT_H]:?no start scale is known for ${OUTPUT_W}x$OUTPUT_H}
fi
e2e_start_slide
e2e_shot start
e2e_board_reset "$E2E_SHOT"

case $E2E_CASE in
  pointer)
    # Asked to move a hidden pointer, SDL locks it in place and takes its relative motion instead,
    # until the pointer shows again.
    if grep -q 'lock_pointer' "$E2E_ART/protocol.log"; then
      e2e_fail "the game asked weston to lock the pointer (see $E2E_ART/protocol.log)"
    fi
    # The real pointer, not the place the game gave its driver at start, is where a click lands.
    arrow_then_click "a click on (4,3) after the first real motion"
    e2e_note "the pointer stays free, shows the game's arrow and clicks where it is"
    ;;
  move)
    read -r x0 y0 <<<"$E2E_WX $E2E_WY"
    # weston puts a new window anywhere in its output; it moves 150 pixels each way towards the
    # middle, in two steps, by the middle of its title bar.
    dx=$((E2E_WX + E2E_WW / 2 < E2E_WESTON_X + E2E_WESTON_W * E2E_WESTON_SCALE / 2 ? 75 : -75))
    dy=$((E2E_WY + E2E_WH / 2 < E2E_WESTON_Y + E2E_WESTON_H * E2E_WESTON_SCALE / 2 ? 75 : -75))
    xdotool mousemove $((E2E_WX + E2E_WW / 2)) $((E2E_WY - 12 * E2E_WESTON_SCALE))
    sleep "$E2E_BEAT"
    xdotool mousedown 1
    sleep "$E2E_BEAT"
    xdotool mousemove_relative -- "$dx" "$dy"
    sleep "$E2E_BEAT"
    xdotool mousemove_relative -- "$dx" "$dy"
    sleep "$E2E_BEAT"
    xdotool mouseup 1
    moved() {
      e2e_geometry
      E2E_WHY="the window is at $E2E_WX,$E2E_WY, was at $x0,$y0"
      [[ "$E2E_WX $E2E_WY" == "$((x0 + 2 * dx)) $((y0 + 2 * dy))" ]]
    }
    e2e_wait_for 10 "the window to follow the title bar" moved
    e2e_expect_board_kept "the board after the move"
    read -r x y <<<"$(e2e_cell_aim 3 4)"
    e2e_click "$x" "$y"
    e2e_board_slide 3 4
    e2e_expect_board "a click on (3,4) in the moved window"
    e2e_note "the title bar moves the window, and the game plays on there"
    ;;
  maximise)
    maximised_plays 4 3
    e2e_note "maximised, the window shows the screen whole between black bars, and plays on"
    ;;
  light)
    # The window is the game's own, not SDL's: no GL driver is loaded for it, and it plays.
    gl=$(awk '/libEGL|libGL|_dri|libgallium|libLLVM/ { print $6 }' "/proc/$E2E_SLIDE_PID/maps" |
      sort -u | tr '\n' ' ')
    [[ -z $gl ]] || e2e_fail "the game loaded $gl"
    read -r x y <<<"$(e2e_cell_aim 4 3)"
    e2e_click "$x" "$y"
    e2e_board_slide 4 3
    e2e_expect_board "a click on (4,3)"
    e2e_note "the game's own window, with no GL driver loaded, plays"
    ;;
  sdl-window)
    # SDL's window draws through SDL's renderer (Mesa, in software): its window surface would need
    # the accelerated framebuffer, and the game asks SDL for none.
    gl=$(awk '/libEGL|libGL/ { print $6 }' "/proc/$E2E_SLIDE_PID/maps" | sort -u)
    [[ -n $gl ]] || e2e_fail "no GL library is loaded: the window is not SDL's"
    # Another window takes the focus while the game rests, and goes, giving it back. libdecor draws
    # the decorations anew for each change, and weston takes what it drew with the window's next
    # commit only (at the first focus, the input region of the border libdecor lays over the
    # window: till then a click on the board is libdecor's), so the game commits after each answer.
    read -r answers _ <<<"$(game_answers)"
    weston-simple-shm >/dev/null 2>&1 &
    OTHER_PID=$!
    e2e_wait_for 10 "the game to answer the loss of the focus, and commit" answered_beyond "$answers"
    read -r answers _ <<<"$(game_answers)"
    e2e_stop "$OTHER_PID"
    e2e_wait_for 10 "the game to answer the focus given back, and commit" answered_beyond "$answers"
    read -r x y <<<"$(e2e_cell_aim 4 3)"
    e2e_click "$x" "$y"
    e2e_board_slide 4 3
    e2e_expect_board "a click on (4,3) in SDL's window"
    maximised_plays 3 3
    e2e_note "without the game's own window, SDL's draws through its renderer and plays, maximised too"
    ;;
  scaled-output)
    # The window's buffer is the output's pixels, the screen whole pixels of them: on 1366 x 768 one
    # a screen pixel, as on X11 on those pixels, where 640 x 400 units would be 1280 x 800 pixels,
    # the title bar off the top and the bottom cut off. All of it is on the output, libdecor's title
    # bar of 24 units too.
    k=$OPEN_SCALE
    [[ "${E2E_WW}x$E2E_WH" == "$((640 * k))x$((400 * k))" ]] ||
      e2e_fail "the window opened ${E2E_WW}x$E2E_WH pixels, not $((640 * k))x$((400 * k))"
    ((E2E_WX >= E2E_WESTON_X && E2E_WY - 24 * E2E_WESTON_SCALE >= E2E_WESTON_Y &&
      E2E_WX + E2E_WW <= E2E_WESTON_X + OUTPUT_W && E2E_WY + E2E_WH <= E2E_WESTON_Y + OUTPUT_H)) ||
      e2e_fail "the window at $E2E_WX,$E2E_WY, ${E2E_WW}x$E2E_WH is not all on the output"
    # The smallest size the window asks for is the screen's own pixels, its title bar below them.
    grep -Eq 'xdg_toplevel@[0-9]+\.set_min_size\(320, ' "$E2E_ART/protocol.log" ||
      e2e_fail "the window asks for another smallest size than 320 units wide (see $E2E_ART/protocol.log)"
    # The same program on the memory host draws the start screen the window must show, in every
    # pixel of the output. weston blends the pixels along a window's edges with what lies beside
    # them on a scaled output, whatever the window drew (a window of units, drawn as before, shows
    # it as well): within them.
    memory_start "${E2E_WW}x$E2E_WH"
    sharp() {
      e2e_shot "the start screen" || return 1
      E2E_WHY="the window, kept beside $E2E_SHOT, against the memory host's start screen"
      local window="${E2E_SHOT%.png}-window.png"
      "$E2E_CONVERT" "$E2E_WINDOW_SHOT" "$window"
      [[ $(e2e_region "$window" 1 1 $((E2E_WW - 2)) $((E2E_WH - 2))) == \
        "$(e2e_region "$E2E_ART/memory-start.png" 1 1 $((E2E_WW - 2)) $((E2E_WH - 2)))" ]]
    }
    e2e_wait_for 10 "the start screen, pixel for pixel" sharp
    # The arrow at the screen's scale, and a click where the pointer is, in the buffer's pixels.
    arrow_then_click "a click on (4,3)"
    # Maximised on 1366 x 768, the screen lies an odd number of pixels from the left, where no
    # patch of whole units can start.
    maximised_plays 4 4
    e2e_note "on ${OUTPUT_W}x$OUTPUT_H pixels at scale 2 the window opens ${E2E_WW}x$E2E_WH pixels, sharp, and plays, maximised too"
    ;;
  minimised-rests)
    # weston tells no client that its window is minimised, only no longer that a frame it was given
    # has been shown: the game rests then, as in a minimised window on X11. The fastest shuffle,
    # which takes much of a core shown, takes nothing minimised and never wakes. weston gives no way
    # back from minimised but its own keys, so the journey ends there.
    e2e_press 262 120
    e2e_release
    e2e_expect_moving "the shuffle"
    read -r shown _ <<<"$(cost 2)"
    ((${shown%.*} > 20)) || e2e_fail "the shown shuffle took only $shown % of a core"
    e2e_title_bar 80
    sleep "$E2E_BEAT"
    xdotool click 1
    e2e_wait_for 10 "weston to minimise the window" eval '[[ -z $(e2e_wayland_window) ]]'
    sleep 1.5
    read -r hidden wakes <<<"$(cost 3)"
    awk -v p="$hidden" 'BEGIN { exit !(p <= 1) }' ||
      e2e_fail "minimised, the shuffle took $hidden % of a core"
    ((wakes <= 3)) || e2e_fail "minimised, the game woke $wakes times in 3 s"
    e2e_expect_running "minimised"
    e2e_note "the fastest shuffle: $shown % of a core shown, $hidden % and $wakes wakes minimised"
    e2e_stop "$PROTOCOL_PID"
    exit 0
    ;;
  lost-compositor)
    # weston goes away in the middle of a game: SDL asks the game to close, as the close button
    # would, but this is no quit. The game ends at once with a line that names the display, and
    # fails, as it does when the X server goes.
    e2e_stop "$E2E_WESTON_PID"
    E2E_WESTON_PID=""
    e2e_expect_lost_display "slide: lost the connection to the Wayland display $WAYLAND_DISPLAY (*)"
    e2e_stop "$PROTOCOL_PID"
    e2e_note "the game ends with status 1 and a line that names the display"
    exit 0
    ;;
  *)
    e2e_fail "no Wayland check is called '$E2E_CASE'"
    ;;
esac
e2e_key Escape
e2e_expect_exit 10
e2e_stop "$PROTOCOL_PID"
