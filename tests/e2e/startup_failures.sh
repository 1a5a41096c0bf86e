# What the game says when the machine lacks what it needs. With no display to open a window on it
# ends at once with status 1 and one line of its own on standard error, and so it does where the
# user names one of SDL's video drivers that show nothing; with no sound device it plays on in
# silence, beeping nowhere, and standard error stays empty. On Wayland (E2E_WAYLAND=1)
# a user who forbids the accelerated framebuffer leaves SDL no way to draw in the window: the line
# names the call that failed and the video driver, as SDL gives no reason of its own.
# CASE names what is missing.
source "$(dirname "$0")/harness.sh"

# Where a DRM device can be opened, the game may rightly draw on it without any display server.
drm_usable() {
  local card
  for card in /dev/dri/card*; do
    [[ -r $card && -w $card ]] && return 0
  done
  return 1
}

# without_display WHAT ENV...: runs the game with the display named by ENV (env(1) arguments) and
# without any other: no driver named for SDL, no Wayland socket where one is looked for by
# default.
without_display() {
  local label=$1
  shift
  local runtime="$E2E_TMP/runtime"
  mkdir -p -m 700 "$runtime"
  expect_refusal "$label" env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY "$@" XDG_RUNTIME_DIR="$runtime"
}

# expect_refusal WHAT COMMAND...: the game, started by COMMAND (env(1) and its arguments), must end
# with status 1 and one line on standard error that names the program and gives a reason.
expect_refusal() {
  local label=$1 status=0
  shift
  "$@" timeout 20 "$E2E_SLIDE" >"$E2E_ART/slide.stdout" 2>"$E2E_ART/slide.stderr" || status=$?
  ((status != 124)) || e2e_fail "$label: slide was still running after 20s"
  sed 's/^/slide stderr: /' "$E2E_ART/slide.stderr"
  ((status == 1)) || e2e_fail "$label: slide ended with status $status, expected 1"
  local lines
  lines=$(wc -l <"$E2E_ART/slide.stderr")
  [[ $lines == 1 && $(tail -c 1 "$E2E_ART/slide.stderr") == "" ]] ||
    e2e_fail "$label: standard error is not one whole line but $lines and a part"
  [[ $(head -n1 "$E2E_ART/slide.stderr") == "slide: "* ]] ||
    e2e_fail "$label: the line on standard error does not begin with 'slide: '"
  [[ $(head -n1 "$E2E_ART/slide.stderr") != *"()"* ]] ||
    e2e_fail "$label: the line on standard error gives an empty reason"
  [[ ! -s $E2E_ART/slide.stdout ]] || e2e_fail "$label: slide wrote to standard output"
  e2e_note "$label: status 1 and one line"
}

# A display number nobody serves: no socket, no lock, and no answer. Xvfb -displayfd takes the
# lowest free numbers, so these are out of its way.
unused_display() {
  local n
  for n in $(seq 6000 6099); do
    if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]] &&
      ! xdpyinfo -display ":$n" >/dev/null 2>&1; then
      echo ":$n"
      return 0
    fi
  done
  e2e_fail "every display number from :6000 to :6099 is in use"
}

# Where a bell could ring: a sound card, or a sound server to talk to.
sound_devices() {
  local found=()
  compgen -G '/dev/snd/pcm*' >/dev/null && found+=(/dev/snd)
  local dir=${XDG_RUNTIME_DIR:-/run/user/$(id -u)}
  [[ -S $dir/pulse/native ]] && found+=("$dir/pulse/native")
  [[ -S $dir/pipewire-0 ]] && found+=("$dir/pipewire-0")
  [[ -z ${PULSE_SERVER:-} ]] || found+=("PULSE_SERVER=$PULSE_SERVER")
  echo "${found[*]}"
}

# choose_special Y NAME: the Special menu opened on the emblem and let go on the item at y.
choose_special() {
  e2e_press 22 8
  e2e_wait_for 5 "the Special menu to open" e2e_menu_shown 128
  e2e_move 22 "$1"
  e2e_release
  e2e_wait_for 5 "the Special menu to close after $2" e2e_menu_closed "after-$2"
}

case $E2E_CASE in
  no-display | unused-display)
    if drm_usable; then
      e2e_note "a DRM device is usable here, so the game may draw without a display server"
      exit 77
    fi
    if [[ $E2E_CASE == no-display ]]; then
      without_display "no DISPLAY" -u DISPLAY
    else
      display=$(unused_display)
      without_display "DISPLAY=$display, which nobody serves" DISPLAY="$display"
    fi
    ;;
  headless)
    # SDL's drivers that draw nowhere, named alone or after one that finds no display, are refused
    # as no display is: the game would run for ever where nobody sees it.
    for drivers in offscreen dummy x11,offscreen; do
      without_display "SDL_VIDEODRIVER=$drivers" -u DISPLAY SDL_VIDEODRIVER="$drivers"
      [[ $(head -n1 "$E2E_ART/slide.stderr") == *"\"${drivers#*,}\""* ]] ||
        e2e_fail "SDL_VIDEODRIVER=$drivers: the line does not name the driver"
    done
    ;;
  wayland-no-framebuffer)
    [[ -n $E2E_WAYLAND ]] || e2e_fail "$E2E_CASE runs with E2E_WAYLAND=1"
    e2e_start_display
    expect_refusal "SDL_FRAMEBUFFER_ACCELERATION=0 on Wayland" \
      env SDL_VIDEODRIVER=wayland SDL_FRAMEBUFFER_ACCELERATION=0
    [[ $(head -n1 "$E2E_ART/slide.stderr") == *SDL_GetWindowSurface*wayland* ]] ||
      e2e_fail "the line names neither the call that failed nor the video driver"
    ;;
  no-audio)
    devices=$(sound_devices)
    if [[ -z $devices ]]; then
      e2e_note "this machine has no sound device and no sound server: every bell rings nowhere"
    else
      e2e_note "this machine has somewhere to play sound ($devices): the bells ring there"
    fi
    e2e_start
    e2e_press 262 120
    e2e_release
    e2e_expect_moving "the shuffle, which starts with a bell"
    for item in "72 middle-speed" "56 fast" "40 fastest"; do
      read -r y name <<<"$item"
      choose_special "$y" "$name"
      e2e_expect_step "the shuffle after the bell of $name"
    done
    choose_special 104 stop
    e2e_expect_still "the shuffle stopped by the Special menu, with a bell"
    # The File menu's quit rings before it ends the program.
    e2e_press 22 8
    e2e_wait_for 5 "the File menu to open" e2e_menu_shown 80
    e2e_move 22 56
    e2e_release
    e2e_expect_exit 10
    if [[ -s $E2E_ART/slide.stderr ]]; then
      sed 's/^/slide stderr: /' "$E2E_ART/slide.stderr" >&2
      e2e_fail "slide wrote to standard error"
    fi
    [[ ! -s $E2E_ART/slide.stdout ]] || e2e_fail "slide wrote to standard output"
    e2e_note "six bells, and the game played on and ended with status 0, saying nothing"
    ;;
  *)
    e2e_fail "no start-up failure is called '$E2E_CASE'"
    ;;
esac
