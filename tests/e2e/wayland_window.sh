# The host's own Wayland window, alone (the probe in its place of the game), with E2E_WAYLAND=1:
# each thing done to it through weston must come out as the one SDL event a window of SDL's own
# would have brought. A click at a place of the window, keys by their place with and without
# Shift, a held key's repeats at weston's rate, the driver's arrow over the window, libdecor's
# maximise button as a larger size, and its close button as a request to quit.
source "$(dirname "$0")/harness.sh"

[[ -n $E2E_WAYLAND ]] || e2e_fail "wayland_window.sh runs with E2E_WAYLAND=1"

said() {
  E2E_WHY="the probe said: $(tail -n 4 "$E2E_ART/slide.stdout" | tr '\n' '|')"
  grep -Eq "$1" "$E2E_ART/slide.stdout"
}
times_said() {
  grep -Ec "$1" "$E2E_ART/slide.stdout"
}

e2e_start_display
xdotool mousemove 0 0
WAYLAND_DEBUG=${PROBE_DEBUG:-} SDL_VIDEODRIVER=wayland "$E2E_SLIDE" >"$E2E_ART/slide.stdout" 2>"$E2E_ART/slide.stderr" &
E2E_SLIDE_PID=$!
e2e_wait_for 20 "the probe's window to show in weston" e2e_wayland_mapped
e2e_geometry

xdotool mousemove $((E2E_WX + 100)) $((E2E_WY + 50))
e2e_wait_for 10 "the pointer over the window" said '^motion 100 50$'
# weston's output from the pointer's tip: the arrow at scale 2 over the probe's grey.
picture="$E2E_ART/arrow.png"
arrow_shown() {
  timeout 10 "$E2E_IMPORT" -silent -window root -crop "32x32+$((E2E_WX + 100))+$((E2E_WY + 50))" \
    +repage "$picture"
  local black white
  black=$(e2e_count "$picture" 0 0 31 31 000000)
  white=$(e2e_count "$picture" 0 0 31 31 FFFFFF)
  E2E_WHY="$black black and $white white pixels in $picture"
  ((black == 4 * 43 && white == 4 * 52))
}
e2e_wait_for 10 "the driver's arrow over the window" arrow_shown
xdotool click 1
e2e_wait_for 10 "the click's release" said '^up 1 100 50$'
said '^down 1 100 50$' || e2e_fail "no press at 100,50 before the release"
xdotool click 3
e2e_wait_for 10 "the right button" said '^up 3 100 50$'
e2e_note "the pointer: motion, the arrow, and both buttons where they happened"

e2e_key a
e2e_wait_for 10 "A by its place" said '^key 0x04 mod 0x0000$'
e2e_key shift+a
e2e_wait_for 10 "A with Shift" said '^key 0x04 mod 0x0001$'
e2e_key KP_Enter
e2e_wait_for 10 "the keypad's Enter" said '^key 0x58 mod'
e2e_key F11
e2e_wait_for 10 "F11" said '^key 0x44 mod'
xdotool keydown b
sleep 1
xdotool keyup b
sleep "$E2E_BEAT"
repeats=$(times_said '^key 0x05 mod 0x0000 repeat$')
# weston repeats 40 times a second after 400 ms.
((repeats >= 15 && repeats <= 30)) || e2e_fail "B held for a second repeated $repeats times"
sleep 0.5
((repeats == $(times_said '^key 0x05 mod 0x0000 repeat$'))) ||
  e2e_fail "B repeated on after it was let go"
e2e_note "keys by their place, with Shift, and a held key's $repeats repeats that end with it"

ww=$E2E_WW
e2e_title_bar 48
sleep "$E2E_BEAT"
xdotool click 1
e2e_wait_for 10 "maximised" said '^window maximised'
grown() {
  e2e_geometry
  E2E_WHY="the window is ${E2E_WW}x$E2E_WH, was ${ww} wide"
  ((E2E_WW > ww)) && said "^window size $E2E_WW $E2E_WH\$"
}
e2e_wait_for 10 "the window to take the whole output at the size the probe was told" grown
e2e_note "libdecor's maximise button: the window told its larger size"

e2e_close_button
e2e_wait_for 10 "the close button's request" said '^quit$'
e2e_expect_exit 10
e2e_note "libdecor's close button: a request to quit"
