# slide.exe under wine, where Windows has ways of its own: the start screen against the memory
# host's picture, F11 to fill the screen and back, Alt+F4, the place a new window opens at, a
# display left free to sleep, the system's timer left at its own resolution, and a start that
# fails, which a GUI program must show in a box since its standard error goes nowhere a player
# looks.
# CASE names the check; the fifth argument is the picture tool, the build machine's own.
source "$(dirname "$0")/../e2e/harness.sh"
PICTURE=${5:?the picture tool}

placed_as() {
  e2e_geometry
  E2E_WHY="window at $E2E_WX,$E2E_WY, ${E2E_WW}x$E2E_WH"
  [[ "$E2E_WX $E2E_WY $E2E_WW $E2E_WH" == "$1 $2 $3 $4" ]]
}

case $E2E_CASE in
  start)
    # The same program on the headless memory host draws the start screen the window must show,
    # at the window's start scale of 2.
    "$PICTURE" start "$E2E_ART/memory-start-x2.png"
    "$E2E_CONVERT" "$E2E_ART/memory-start-x2.png" -sample '640x400!' "$E2E_ART/memory-start.png"
    e2e_start
    [[ "${E2E_WW}x$E2E_WH" == 1280x800 ]] || e2e_fail "the window opened ${E2E_WW}x$E2E_WH, not 1280x800"
    e2e_expect_screen "$E2E_ART/memory-start.png" "the start screen"
    e2e_note "the start screen is the memory host's, pixel for pixel, at scale 2"
    ;;
  fullscreen)
    e2e_start
    e2e_shot start
    start=$E2E_SHOT
    wx=$E2E_WX
    wy=$E2E_WY
    e2e_key F11
    e2e_wait_for 10 "F11: the window to fill the screen" placed_as 0 0 2000 1300
    ((E2E_SCALE == 3)) || e2e_fail "fullscreen shows the screen at scale $E2E_SCALE, not 3"
    e2e_expect_screen "$start" "fullscreen"
    e2e_key F11
    e2e_wait_for 10 "F11 again: the window back where it was" placed_as "$wx" "$wy" 1280 800
    e2e_expect_screen "$start" "back from fullscreen"
    e2e_key Escape
    e2e_expect_exit 10
    e2e_note "F11 fills the screen and gives the window back"
    ;;
  place)
    # Windows places a window that asks for no place of its own a step down and right from the
    # last one, so that a second game does not open over the first. wine places every such
    # window at the top left of the screen, which is where the game must open here, not centred.
    e2e_start
    e2e_geometry
    ((E2E_WX < 64 && E2E_WY < 64)) ||
      e2e_fail "the window opened at $E2E_WX,$E2E_WY, not where wine places a new window"
    e2e_note "the window opens where the system places a new one ($E2E_WX,$E2E_WY)"
    ;;
  alt-f4)
    e2e_start
    e2e_key alt+F4
    e2e_expect_exit 10
    e2e_note "Alt+F4 ends the game with status 0"
    ;;
  display-sleeps)
    # Left to itself SDL keeps the display awake while its video runs: SetThreadExecutionState
    # with ES_DISPLAY_REQUIRED (0x2), which wine notes in its ntdll channel. The game must not.
    export WINEDEBUG=-all,warn+ntdll
    e2e_start
    e2e_press 262 120
    e2e_release
    e2e_expect_moving "the shuffle"
    e2e_key Escape
    e2e_key Escape
    e2e_wait_for 10 "the game to end on Escape" eval '! e2e_running "$E2E_SLIDE_PID"'
    E2E_SLIDE_PID=""
    states=$(sed -n 's/.*NtSetThreadExecutionState (\(0x[0-9a-f]*\),.*/\1/p' "$E2E_ART/slide.stderr")
    for state in $states; do
      ((!(state & 0x2))) ||
        e2e_fail "the game asked Windows to keep the display on: SetThreadExecutionState($state)"
    done
    e2e_note "the display may sleep: execution states asked for: ${states:-none}"
    ;;
  timer-resolution)
    # SDL would raise the whole system's timer to 1 ms for as long as its video runs, which costs
    # every program's power; the game keeps its own time. wine's relay channel names each call
    # into its libraries, winmm's timeBeginPeriod among them.
    export WINEDEBUG=-all,+relay
    e2e_start
    sleep 2
    e2e_press 262 120
    e2e_release
    e2e_expect_moving "the shuffle"
    e2e_key Escape
    e2e_key Escape
    e2e_wait_for 30 "the game to end on Escape" eval '! e2e_running "$E2E_SLIDE_PID"'
    E2E_SLIDE_PID=""
    calls=$(grep -c ':Call ' "$E2E_ART/slide.stderr" || true)
    ((calls > 0)) || e2e_fail "wine's relay channel traced no call of the game's"
    if grep -m 3 ':Call winmm\.timeBeginPeriod' "$E2E_ART/slide.stderr" >&2; then
      e2e_fail "the game raised the system's timer resolution"
    fi
    e2e_note "of $calls calls into wine's libraries, none raised the timer resolution"
    ;;
  startup-failure)
    e2e_start_display
    # A video driver that does not exist leaves SDL nothing to open a window with. wine names
    # each library it loads, and so the box's common controls.
    SDL_VIDEODRIVER=nonesuch WINEDEBUG=-all,+loaddll "$E2E_SLIDE" >"$E2E_ART/slide.stdout" \
      2>"$E2E_ART/slide.stderr" &
    E2E_SLIDE_PID=$!
    box=$(timeout 20 xdotool search --sync --onlyvisible --name '^SLIDE$' | head -n1) || true
    [[ -n $box ]] || e2e_fail "no message box named SLIDE within 20s"
    # The box is a task dialog, as Windows draws its own, only with version 6 of the common
    # controls, which the manifest asks for; with any other SDL draws a plainer one.
    grep -q 'Loaded L".*\\winsxs\\[^"]*common-controls_[^"]*_6\.0\.[^"]*\\comctl32\.dll"' \
      "$E2E_ART/slide.stderr" || e2e_fail "the box's common controls are not version 6:
$(grep -i comctl32 "$E2E_ART/slide.stderr")"
    # Written in text mode, the line ends as lines do on Windows. It is the box's text: a
    # sentence a player reads, in Windows' words.
    line=$(tr -d '\r' <"$E2E_ART/slide.stderr" | grep -v '^[0-9a-f]*:trace:')
    expected='SLIDE could not open its window: the environment variable SDL_VIDEODRIVER asks for'
    expected+=' the video driver "nonesuch" (nonesuch not available)'
    [[ $line == "$expected" ]] || e2e_fail "standard error says '$line'"
    timeout 10 xdotool windowactivate --sync "$box"
    xdotool key Return
    status=0
    e2e_wait_for 10 "the game to end once the box is gone" eval '! e2e_running "$E2E_SLIDE_PID"'
    wait "$E2E_SLIDE_PID" || status=$?
    E2E_SLIDE_PID=""
    ((status == 1)) || e2e_fail "slide ended with status $status, expected 1"
    e2e_note "a start that fails is told in a task dialog and on standard error, and ends with status 1"
    ;;
  *)
    e2e_fail "no Windows check is called '$E2E_CASE'"
    ;;
esac
