# Sourced by every journey. Brings up a private X display, starts the game on it, and gives the
# journey a player's hands (the real pointer and keyboard, through XTEST) and eyes (screenshots,
# read back as the emulated 640x400 screen the window shows).
#
# With E2E_WAYLAND=1 the game runs on Wayland instead: weston, nested in the X display as one X
# window, is its compositor. The pointer and keys reach the game through weston, and the shots are
# of weston's output on the X display. Where weston cannot run at all, the journey ends with
# status 77, a skip.
#
# A journey runs as: bash JOURNEY.sh SLIDE CLOSE_WINDOW ARTIFACT_DIR [CASE [MORE]]
# Coordinates given to the functions below are the emulated screen's pixels.
# Screenshots are kept in ARTIFACT_DIR when the journey fails, or always with E2E_KEEP=1.

set -eEuo pipefail
shopt -s inherit_errexit

E2E_SLIDE=${1:?the slide binary}
E2E_CLOSE_WINDOW=${2:?the close_window helper}
E2E_ART=${3:?the artifact folder}
# shellcheck disable=SC2034 # read by the journeys that take a case
E2E_CASE=${4:-}
E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

E2E_SCREEN_W=640
E2E_SCREEN_H=400
# The board's sixteen cells as drawn: x 272..335, y 160..223.
E2E_BOARD_X=272
E2E_BOARD_Y=160

E2E_WAYLAND=${E2E_WAYLAND:-}

E2E_XVFB_PID=""
E2E_WESTON_PID=""
E2E_SWAY_PID=""
E2E_SWAY_DIR=""
E2E_WM_PID=""
E2E_SLIDE_PID=""
E2E_WIN=""
E2E_SHOT_COUNT=0

trap 'echo "e2e: command failed (status $?) at ${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND" >&2' ERR

e2e_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

e2e_note() {
  echo "e2e: $*"
}

# Debian names ImageMagick 6's programs with a suffix as well; the plain name may be a wrapper.
e2e_tool() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then
      command -v "$name"
      return 0
    fi
  done
  echo "e2e: none of [$*] is installed (Debian packages: xvfb xdotool imagemagick x11-utils)" >&2
  return 1
}

E2E_CONVERT=$(e2e_tool convert-im6.q16 convert)
E2E_IMPORT=$(e2e_tool import-im6.q16 import)
for e2e_t in Xvfb xdotool xwininfo xdpyinfo; do
  e2e_tool "$e2e_t" >/dev/null
done
unset e2e_t

rm -rf "$E2E_ART"
mkdir -p "$E2E_ART"
E2E_TMP=$(mktemp -d)

# Reaps a child within a time limit: TERM first, KILL if it will not go.
e2e_stop() {
  local pid=$1 i
  kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for i in $(seq 50); do
    e2e_running "$pid" || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
  local status=$?
  trap - ERR
  set +e
  if [[ -n $E2E_SLIDE_PID ]]; then
    e2e_stop "$E2E_SLIDE_PID"
  fi
  if [[ -n $E2E_WESTON_PID ]]; then
    e2e_stop "$E2E_WESTON_PID"
  fi
  if [[ -n $E2E_SWAY_PID ]]; then
    e2e_stop "$E2E_SWAY_PID"
    rm -rf "$E2E_SWAY_DIR"
  fi
  if [[ -n $E2E_WM_PID ]]; then
    e2e_stop "$E2E_WM_PID"
  fi
  if [[ -n $E2E_XVFB_PID ]]; then
    e2e_stop "$E2E_XVFB_PID"
  fi
  rm -rf "$E2E_TMP"
  if [[ $status -eq 0 && -z ${E2E_KEEP:-} ]]; then
    rm -rf "$E2E_ART"
  else
    echo "e2e: screenshots and logs of this run are in $E2E_ART" >&2
  fi
  exit "$status"
}
trap e2e_cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# True while the process lives and is not yet a zombie waiting to be reaped.
e2e_running() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [[ -n $state && $state != Z ]]
}

# e2e_wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
e2e_wait_for() {
  local limit=$1 what=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@"; do
    if ((SECONDS >= end)); then
      e2e_fail "waited ${limit}s in vain for $what${E2E_WHY:+ (last seen: $E2E_WHY)}"
    fi
    sleep 0.1
  done
}

# A display of our own: Xvfb picks a free number itself and tells it once it accepts clients, so
# journeys that ctest runs side by side never meet. A journey that needs a larger root window, to
# grab a window that large, sets E2E_XVFB_SCREEN (WIDTHxHEIGHTxDEPTH) before starting it.
e2e_start_display() {
  local numberfile="$E2E_TMP/display" end
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${E2E_XVFB_SCREEN:-2000x1300x24}" \
    3>"$numberfile" >"$E2E_ART/xvfb.log" 2>&1 &
  E2E_XVFB_PID=$!
  end=$((SECONDS + 20))
  until [[ -s $numberfile ]]; do
    e2e_running "$E2E_XVFB_PID" || e2e_fail "Xvfb ended at start (see $E2E_ART/xvfb.log)"
    ((SECONDS < end)) || e2e_fail "Xvfb gave no display number in 20s"
    sleep 0.05
  done
  DISPLAY=":$(head -n1 "$numberfile")"
  export DISPLAY
  e2e_wait_for 20 "display $DISPLAY to answer" xdpyinfo >/dev/null 2>&1
  if [[ -n ${E2E_WM:-} ]]; then
    e2e_start_window_manager
  fi
  if [[ -n $E2E_WAYLAND ]]; then
    e2e_start_compositor
  fi
}

# Xvfb alone has no window manager, and some of what a window does needs one: fullscreen is the
# window manager's to carry out, and the click that focuses a window is its doing too. A journey
# sets E2E_WM=1 before starting the display to get Openbox, with its own settings as installed.
e2e_start_window_manager() {
  e2e_tool openbox >/dev/null || e2e_fail "E2E_WM needs openbox (Debian package: openbox)"
  # What it runs at start it runs once it is ready to manage windows, just before it waits for
  # the first.
  XDG_CONFIG_HOME="$E2E_TMP/config" openbox --sm-disable --startup "touch $E2E_TMP/wm-ready" \
    >"$E2E_ART/openbox.log" 2>&1 &
  E2E_WM_PID=$!
  e2e_wait_for 20 "the window manager to take the display" e2e_window_manager_running
}
e2e_window_manager_running() {
  e2e_running "$E2E_WM_PID" || e2e_fail "openbox ended at start (see $E2E_ART/openbox.log)"
  [[ -e $E2E_TMP/wm-ready ]]
}

# --- Wayland ---------------------------------------------------------------------------------

# weston draws its output into an X window at the top left of the display, a little smaller than
# the display: the pointer must be able to leave it. weston follows the X pointer by its relative
# motion, and takes its place as it is only when the pointer enters the window. A journey may set
# the output's size in weston's units, and its scale (how many of its pixels a unit of a window's
# size takes): the X window, the output's pixels, is the size times the scale. weston says where
# windows are in units; the harness turns them into the pixels of the X display.
E2E_WESTON_W=${E2E_WESTON_W:-1900}
E2E_WESTON_H=${E2E_WESTON_H:-1200}
E2E_WESTON_SCALE=${E2E_WESTON_SCALE:-1}
# E2E_WESTON_SECOND=WIDTHxHEIGHT gives weston a second output of that many pixels at scale 1, right
# of the first in weston's space; its X window lies at the top left of the display, the first's
# below it. The harness looks at the first until e2e_second_output.
E2E_WESTON_SECOND=${E2E_WESTON_SECOND:-}

# weston in its X window, with a runtime folder of its own. Its scene graph, which tells where the
# game's window is, is read through its debug interface. No screen saver, no animations: the shots
# must show the windows as they are.
e2e_start_compositor() {
  if ! command -v weston >/dev/null 2>&1 || ! command -v weston-debug >/dev/null 2>&1; then
    e2e_note "weston is not installed (Debian package weston): the Wayland journeys cannot run"
    exit 77
  fi
  XDG_RUNTIME_DIR="$E2E_TMP/runtime"
  WAYLAND_DISPLAY=wayland-slide-e2e
  export XDG_RUNTIME_DIR WAYLAND_DISPLAY
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  cat >"$E2E_TMP/weston.ini" <<'INI'
[core]
idle-time=0

[shell]
locking=false
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI
  local -a outputs=(--width="$E2E_WESTON_W" --height="$E2E_WESTON_H" --scale="$E2E_WESTON_SCALE")
  if [[ -n $E2E_WESTON_SECOND ]]; then
    # Each output as the configuration has it, which a size on the command line would override.
    printf '\n[output]\nname=screen0\nmode=%dx%d\nscale=%d\n\n[output]\nname=screen1\nmode=%s\nscale=1\n' \
      "$E2E_WESTON_W" "$E2E_WESTON_H" "$E2E_WESTON_SCALE" "$E2E_WESTON_SECOND" >>"$E2E_TMP/weston.ini"
    outputs=(--output-count=2)
  fi
  weston --config="$E2E_TMP/weston.ini" --backend=x11-backend.so --use-pixman \
    --socket="$WAYLAND_DISPLAY" "${outputs[@]}" --debug \
    --log="$E2E_ART/weston.log" >/dev/null 2>&1 &
  E2E_WESTON_PID=$!
  local end=$((SECONDS + 20))
  until weston-debug scene-graph 2>/dev/null | grep -q '^Output 0'; do
    if ! e2e_running "$E2E_WESTON_PID"; then
      tail -n 5 "$E2E_ART/weston.log" | sed 's/^/weston: /' >&2
      e2e_note "weston ended at start: the Wayland journeys cannot run here"
      exit 77
    fi
    ((SECONDS < end)) || e2e_fail "weston did not answer within 20s (see $E2E_ART/weston.log)"
    sleep 0.1
  done
  local first
  first=$(xdotool search --class '^Weston Compositor$' | head -n1)
  if [[ -n $E2E_WESTON_SECOND ]]; then
    local second=""
    until first=$(e2e_weston_window screen0) && second=$(e2e_weston_window screen1); do
      ((SECONDS < end)) || e2e_fail "weston showed no second output within 20s"
      sleep 0.1
    done
    xdotool windowmove "$second" 0 0
    xdotool windowmove "$first" 0 $((${E2E_WESTON_SECOND#*x} + 2))
  fi
  local info
  info=$(xwininfo -id "$first")
  E2E_WESTON_X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  E2E_WESTON_Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  # Out of weston's window and back in, so that weston's pointer is where the X pointer is.
  e2e_pointer_to_output_corner 10
  e2e_pointer_to_output_corner -1
}

# weston's X window that shows the output named $1.
e2e_weston_window() {
  local w
  for w in $(xdotool search --class '^Weston Compositor$'); do
    if [[ $(xdotool getwindowname "$w") == "Weston Compositor - $1" ]]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# From now on the harness looks at the second output: one of scale 1 and weston's units, right of
# the first, whose X window is at the top left of the display.
e2e_second_output() {
  E2E_WESTON_X=$((-E2E_WESTON_W))
  E2E_WESTON_Y=0
  E2E_WESTON_W=$((E2E_WESTON_W + ${E2E_WESTON_SECOND%x*}))
  E2E_WESTON_H=${E2E_WESTON_SECOND#*x}
  E2E_WESTON_SCALE=1
}

# The X pointer OFFSET pixels right of and below the last pixel of weston's output.
e2e_pointer_to_output_corner() {
  xdotool mousemove $((E2E_WESTON_X + E2E_WESTON_W * E2E_WESTON_SCALE - 1 + $1)) \
    $((E2E_WESTON_Y + E2E_WESTON_H * E2E_WESTON_SCALE - 1 + $1))
}

# The game's window in weston's scene graph, as "X0 Y0 X1 Y1" in weston's output; nothing until
# it is mapped.
e2e_wayland_window() {
  weston-debug scene-graph 2>/dev/null | awk "/top-level window 'SLIDE' /{ found = 1; next }
    found && /position:/ { print; exit }" |
    sed -n 's/.*position: (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)) -> (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)).*/\1 \2 \3 \4/p'
}

# weston draws the pointer into its output, so a shot would show it over the game. For a shot it is
# taken to the far corner of the output, away from every window. Once weston has it there, the
# output shows it there after weston's next repaint: at once when none is under way, else a beat
# later.
e2e_pointer_parked() {
  local graph cursor
  graph=$(weston-debug scene-graph 2>/dev/null) || return 1
  cursor=$(awk '/, cursor, /{ found = 1; next } found && /position:/ { print; exit }' <<<"$graph" |
    sed -n 's/.*position: (\(-\{0,1\}[0-9]*\), \(-\{0,1\}[0-9]*\)).*/\1 \2/p')
  E2E_WHY="weston's pointer image at ${cursor:-nowhere}"
  [[ -n $cursor ]] && ((${cursor% *} >= E2E_WESTON_W - 40 && ${cursor#* } >= E2E_WESTON_H - 40)) ||
    return 1
  grep -q 'repaint status: no repaint' <<<"$graph" || sleep "$E2E_BEAT"
}

# e2e_start_sway [CONFIG_LINE]...: sway, headless and with no input devices, a tiling compositor,
# its IPC socket in $E2E_SWAY_SOCKET and its display at $E2E_SWAY_DIR/wayland-1. It will not run
# as root: there it runs as nobody, in a folder of that user's that root's clients may still reach.
# Where sway is not installed or cannot run, the journey ends with status 77, a skip. With
# E2E_SWAY_LOG_REQUESTS set, sway's log holds every request its clients make.
e2e_start_sway() {
  if ! command -v sway >/dev/null 2>&1 || ! command -v swaymsg >/dev/null 2>&1; then
    e2e_note "sway is not installed (Debian package sway): this journey cannot run"
    exit 77
  fi
  E2E_SWAY_DIR=$(mktemp -d)
  local as=()
  if [[ $(id -u) -eq 0 ]]; then
    chown nobody: "$E2E_SWAY_DIR"
    as=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  printf '%s\n' "$@" >"$E2E_SWAY_DIR/config"
  local debug=()
  [[ -z ${E2E_SWAY_LOG_REQUESTS:-} ]] || debug=(WAYLAND_DEBUG=server)
  env -u DISPLAY -u WAYLAND_DISPLAY "${debug[@]}" XDG_RUNTIME_DIR="$E2E_SWAY_DIR" \
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as[@]}" \
    sway -c "$E2E_SWAY_DIR/config" \
    >"$E2E_ART/sway.log" 2>&1 &
  E2E_SWAY_PID=$!
  e2e_wait_for 20 "sway to take clients" e2e_sway_up
}
e2e_sway_up() {
  if ! e2e_running "$E2E_SWAY_PID"; then
    tail -n 5 "$E2E_ART/sway.log" | sed 's/^/sway: /' >&2
    e2e_note "sway ended at start: this journey cannot run here"
    exit 77
  fi
  E2E_SWAY_SOCKET=$(compgen -G "$E2E_SWAY_DIR/sway-ipc.*.sock") && [[ -S $E2E_SWAY_DIR/wayland-1 ]]
}

# Reads where the window is and how the game lays its screen out in it: the largest whole scale
# that fits, centred; in a window smaller than the screen either way, the screen fitted to it with
# its shape kept, centred. The picture is $E2E_PW x $E2E_PH window pixels at $E2E_OX,$E2E_OY.
e2e_geometry() {
  local info
  if [[ -n $E2E_WAYLAND ]]; then
    local x0 y0 x1 y1
    read -r x0 y0 x1 y1 <<<"$(e2e_wayland_window)"
    [[ -n $y1 ]] || e2e_fail "weston shows no window named SLIDE"
    E2E_WX=$((E2E_WESTON_X + x0 * E2E_WESTON_SCALE))
    E2E_WY=$((E2E_WESTON_Y + y0 * E2E_WESTON_SCALE))
    E2E_WW=$(((x1 - x0) * E2E_WESTON_SCALE))
    E2E_WH=$(((y1 - y0) * E2E_WESTON_SCALE))
  else
    if ! info=$(xwininfo -id "$E2E_WIN" 2>&1); then
      e2e_expect_running "while its window was looked at"
      e2e_fail "cannot read the window's place and size: $info"
    fi
    E2E_WX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    E2E_WY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
    E2E_WW=$(sed -n 's/^ *Width: *//p' <<<"$info")
    E2E_WH=$(sed -n 's/^ *Height: *//p' <<<"$info")
  fi
  e2e_layout
}

# The layout of the screen in a window of $E2E_WW x $E2E_WH, as e2e_geometry reads it.
e2e_layout() {
  local sx=$((E2E_WW / E2E_SCREEN_W)) sy=$((E2E_WH / E2E_SCREEN_H)) w=$E2E_WW h=$E2E_WH
  E2E_SCALE=$((sx < sy ? sx : sy))
  E2E_PW=$((E2E_SCREEN_W * E2E_SCALE))
  E2E_PH=$((E2E_SCREEN_H * E2E_SCALE))
  if ((E2E_SCALE == 0)); then
    E2E_SCALE=1
    ((w >= 1)) || w=1
    ((h >= 1)) || h=1
    if ((w * E2E_SCREEN_H <= h * E2E_SCREEN_W)); then
      E2E_PW=$w
      E2E_PH=$((w * E2E_SCREEN_H / E2E_SCREEN_W))
    else
      E2E_PW=$((h * E2E_SCREEN_W / E2E_SCREEN_H))
      E2E_PH=$h
    fi
    ((E2E_PW >= 1)) || E2E_PW=1
    ((E2E_PH >= 1)) || E2E_PH=1
  fi
  E2E_OX=$(((w - E2E_PW) / 2))
  E2E_OY=$(((h - E2E_PH) / 2))
}

# The root-window pixel at the middle of emulated pixel (x, y).
e2e_root_xy() {
  echo "$((E2E_WX + E2E_OX + (2 * $1 + 1) * E2E_PW / (2 * E2E_SCREEN_W)))" \
    "$((E2E_WY + E2E_OY + (2 * $2 + 1) * E2E_PH / (2 * E2E_SCREEN_H)))"
}

# The emulated pixel under a root-window pixel.
e2e_emulated_xy() {
  local rx=$((($1 - E2E_WX - E2E_OX) * E2E_SCREEN_W)) ry=$((($2 - E2E_WY - E2E_OY) * E2E_SCREEN_H))
  echo "$(((rx - (rx < 0 ? E2E_PW - 1 : 0)) / E2E_PW))" \
    "$(((ry - (ry < 0 ? E2E_PH - 1 : 0)) / E2E_PH))"
}

# With E2E_CLOSED_STREAMS=1 the game starts on X11 with its standard input, output and error
# closed, and what it says is not kept.
e2e_start_slide() {
  # Away from the window, so that where the pointer is after start-up is the game's doing.
  xdotool mousemove 0 0
  if [[ -n $E2E_WAYLAND ]]; then
    # E2E_SLIDE_PRELOAD: a library preloaded into the game alone.
    env ${E2E_SLIDE_PRELOAD:+LD_PRELOAD="$E2E_SLIDE_PRELOAD"} SDL_VIDEODRIVER=wayland "$E2E_SLIDE" \
      >"$E2E_ART/slide.stdout" 2>"$E2E_ART/slide.stderr" &
    E2E_SLIDE_PID=$!
    e2e_wait_for 20 "the game's window to show in weston" e2e_wayland_mapped
    e2e_geometry
    e2e_wait_for 20 "the first frame" e2e_first_frame_shown
    return
  fi
  if [[ -n ${E2E_CLOSED_STREAMS:-} ]]; then
    "$E2E_SLIDE" <&- >&- 2>&- &
  else
    "$E2E_SLIDE" >"$E2E_ART/slide.stdout" 2>"$E2E_ART/slide.stderr" &
  fi
  E2E_SLIDE_PID=$!
  E2E_WIN=$(timeout 20 xdotool search --sync --onlyvisible --name '^SLIDE$' | head -n1) || true
  if [[ -z $E2E_WIN ]]; then
    e2e_expect_running "before its window showed"
    e2e_fail "no visible window named SLIDE within 20s"
  fi
  timeout 10 xdotool windowfocus --sync "$E2E_WIN"
  e2e_geometry
  e2e_wait_for 20 "the first frame" e2e_first_frame_shown
}

e2e_wayland_mapped() {
  e2e_expect_running "before its window showed"
  [[ -n $(e2e_wayland_window) ]]
}

e2e_first_frame_shown() {
  e2e_shot first-frame
  E2E_WHY=$(e2e_colours "$E2E_SHOT" 100 100 600 5 600 17)
  [[ $E2E_WHY == "FFFFFF AAAAAA 000000" ]]
}

e2e_start() {
  e2e_start_display
  e2e_start_slide
}

# --- the hands -------------------------------------------------------------------------------

# Long enough for the game, which polls, to see each step of a gesture as a step of its own.
E2E_BEAT=0.1

# Where the real pointer is, in root-window pixels: "X Y".
e2e_pointer_root() {
  xdotool getmouselocation | sed -E 's/^x:([0-9-]+) y:([0-9-]+) .*/\1 \2/'
}

# Puts the real pointer on the middle of emulated pixel (x, y). xdotool's own --sync would wait
# for a motion that never comes when the pointer is there already.
e2e_pointer_to() {
  local want here i
  want=$(e2e_root_xy "$1" "$2")
  here=$(e2e_pointer_root)
  [[ $here != "$want" ]] || return 0
  xdotool mousemove "${want% *}" "${want#* }"
  for i in $(seq 50); do
    here=$(e2e_pointer_root)
    [[ $here != "$want" ]] || return 0
    sleep 0.02
  done
  e2e_fail "the pointer did not get to ($1,$2) = root $want; it is at $here"
}

e2e_move() {
  e2e_pointer_to "$1" "$2"
  sleep "$E2E_BEAT"
}

# An instant click: button down and up in one go, as xdotool sends them.
e2e_click() {
  e2e_pointer_to "$1" "$2"
  xdotool click "${3:-1}"
  sleep "$E2E_BEAT"
}

# The left button held down at (x, y), and let go wherever the pointer is then.
e2e_press() {
  e2e_move "$1" "$2"
  xdotool mousedown 1
  sleep "$E2E_BEAT"
}

e2e_release() {
  xdotool mouseup 1
  sleep "$E2E_BEAT"
}

# Keys go to the window as typed on the keyboard; the window was given the focus at start.
e2e_key() {
  xdotool key "$1"
  sleep "$E2E_BEAT"
}

# What a window manager does for the close button. On Wayland the button is the one libdecor draws
# at the right end of the title bar, above the window's right edge: the bar is 24 units high, its
# buttons 32 units apart.
e2e_title_bar() {
  xdotool mousemove $((E2E_WX + E2E_WW - $1 * E2E_WESTON_SCALE)) $((E2E_WY - 12 * E2E_WESTON_SCALE))
}
e2e_close_button() {
  if [[ -n $E2E_WAYLAND ]]; then
    e2e_geometry
    e2e_title_bar 16
    sleep "$E2E_BEAT"
    xdotool click 1
    return
  fi
  "$E2E_CLOSE_WINDOW" "$E2E_WIN"
}

# e2e_resize X Y WIDTH HEIGHT: what a window manager does when the window is dragged and resized:
# the window goes to (X, Y) on the root window and takes that size, and the layout read back
# afterwards ($E2E_SCALE, $E2E_OX, $E2E_OY) is the one at the new size.
e2e_resize() {
  xdotool windowmove "$E2E_WIN" "$1" "$2" windowsize "$E2E_WIN" "$3" "$4"
  e2e_wait_for 10 "the window to move to $1,$2 and take $3x$4" e2e_placed_as "$@"
}
e2e_placed_as() {
  e2e_geometry
  E2E_WHY="window at $E2E_WX,$E2E_WY, ${E2E_WW}x$E2E_WH"
  [[ "$E2E_WX $E2E_WY $E2E_WW $E2E_WH" == "$1 $2 $3 $4" ]]
}

# --- the eyes --------------------------------------------------------------------------------

# Grabs the window into $E2E_WINDOW_SHOT. import asks for a window to be picked by hand when the
# one named is gone, so it runs only while the game lives, and never for long.
e2e_grab() {
  e2e_expect_running "while it was being looked at"
  if [[ -n $E2E_WAYLAND ]]; then
    local here
    here=$(e2e_pointer_root)
    e2e_pointer_to_output_corner 0
    e2e_wait_for 10 "weston to draw its pointer out of the way" e2e_pointer_parked
    timeout 10 "$E2E_IMPORT" -silent -window root -crop "${E2E_WW}x$E2E_WH+$E2E_WX+$E2E_WY" +repage \
      "$E2E_WINDOW_SHOT"
    xdotool mousemove "${here% *}" "${here#* }"
    return
  fi
  timeout 10 "$E2E_IMPORT" -silent -window "$E2E_WIN" "$E2E_WINDOW_SHOT"
}

# e2e_shot NAME: grabs the window and keeps the emulated screen it shows as $E2E_SHOT (640x400),
# the window itself in $E2E_WINDOW_SHOT until the next shot.
E2E_WINDOW_SHOT="$E2E_TMP/window.ppm"
e2e_shot() {
  E2E_SHOT_COUNT=$((E2E_SHOT_COUNT + 1))
  E2E_SHOT="$E2E_ART/$(printf '%03d' "$E2E_SHOT_COUNT")-${1//[^A-Za-z0-9_.-]/-}.png"
  e2e_geometry
  e2e_grab
  local magic size
  { read -r magic && read -r size; } <"$E2E_WINDOW_SHOT"
  if [[ $magic != P6 || $size != "$E2E_WW $E2E_WH" ]]; then
    echo "e2e: the window changed size while it was being grabbed" >&2
    return 1
  fi
  "$E2E_CONVERT" "$E2E_WINDOW_SHOT" -crop "${E2E_PW}x$E2E_PH+$E2E_OX+$E2E_OY" +repage \
    -sample "${E2E_SCREEN_W}x${E2E_SCREEN_H}!" "$E2E_SHOT"
}

# How many pixels of the last shot's window, outside the scaled screen, are not black. When there
# are any, the whole window is kept beside the emulated screen.
e2e_bars_lit() {
  local lit
  lit=$("$E2E_CONVERT" "$E2E_WINDOW_SHOT" -fill black -draw "rectangle $E2E_OX,$E2E_OY \
$((E2E_OX + E2E_PW - 1)),$((E2E_OY + E2E_PH - 1))" \
    -fill white +opaque black -format '%[fx:round(w*h*mean)]' info:)
  if [[ $lit != 0 ]]; then
    "$E2E_CONVERT" "$E2E_WINDOW_SHOT" "${E2E_SHOT%.png}-window.png"
  fi
  echo "$lit"
}

# e2e_colours PICTURE X Y [X Y]...: the colours there, as RRGGBB, space-separated.
e2e_colours() {
  local picture=$1 format=""
  shift
  while (($# >= 2)); do
    format+="%[hex:p{$1,$2}] "
    shift 2
  done
  local out
  out=$("$E2E_CONVERT" "$picture" -format "$format" info:)
  echo "${out% }"
}

# e2e_expect_colours PICTURE WHAT X Y RRGGBB [WHAT X Y RRGGBB]...: every probe or a failure that
# lists each one that missed.
e2e_expect_colours() {
  local picture=$1
  shift
  local -a what=() coords=() want=()
  while (($# >= 4)); do
    what+=("$1")
    coords+=("$2" "$3")
    want+=("$4")
    shift 4
  done
  local -a got
  read -r -a got <<<"$(e2e_colours "$picture" "${coords[@]}")"
  local i bad=0
  for i in "${!what[@]}"; do
    if [[ ${got[i]} != "${want[i]}" ]]; then
      echo "probe ${what[i]} at (${coords[2 * i]},${coords[2 * i + 1]}): expected #${want[i]}, got #${got[i]}" >&2
      bad=$((bad + 1))
    fi
  done
  ((bad == 0)) || e2e_fail "$bad probe(s) missed in $picture"
}

# e2e_count PICTURE X0 Y0 X1 Y1 RRGGBB: how many pixels of the box, corners included, have that
# colour.
e2e_count() {
  local w=$(($4 - $2 + 1)) h=$(($5 - $3 + 1))
  "$E2E_CONVERT" "$1" -crop "${w}x${h}+$2+$3" +repage -alpha off -transparent "#$6" -alpha extract \
    -format "%[fx:round(w*h*(1-mean))]" info:
}

# e2e_region PICTURE X0 Y0 X1 Y1: a signature of the box's pixels, equal only for equal pixels.
e2e_region() {
  local w=$(($4 - $2 + 1)) h=$(($5 - $3 + 1))
  "$E2E_CONVERT" "$1" -crop "${w}x${h}+$2+$3" +repage -format '%#' info:
}

# e2e_cells PICTURE: the sixteen cells' signatures, row by row, space-separated.
e2e_cells() {
  local out
  out=$("$E2E_CONVERT" "$1" -crop "64x64+$E2E_BOARD_X+$E2E_BOARD_Y" +repage -crop 16x16 +repage \
    -format '%# ' info:)
  echo "${out% }"
}

# e2e_cells_now NAME: the sixteen cells as the window shows them now into $E2E_CELLS, quicker than
# a whole shot; the board is kept as a picture too.
e2e_cells_now() {
  e2e_geometry
  local s=$E2E_SCALE
  E2E_SHOT_COUNT=$((E2E_SHOT_COUNT + 1))
  E2E_CELLS_PICTURE="$E2E_ART/$(printf '%03d' "$E2E_SHOT_COUNT")-${1//[^A-Za-z0-9_.-]/-}.png"
  e2e_grab
  E2E_CELLS=$("$E2E_CONVERT" "$E2E_WINDOW_SHOT" \
    -crop "$((64 * s))x$((64 * s))+$((E2E_OX + E2E_BOARD_X * s))+$((E2E_OY + E2E_BOARD_Y * s))" \
    +repage -sample '64x64!' -write "$E2E_CELLS_PICTURE" -crop 16x16 +repage -format '%# ' info:)
  E2E_CELLS=${E2E_CELLS% }
}

# e2e_differing A B: how many of the cells differ between two e2e_cells lists.
e2e_differing() {
  local -a a b
  read -r -a a <<<"$1"
  read -r -a b <<<"$2"
  local i n=0
  for i in "${!a[@]}"; do
    [[ ${a[i]} == "${b[i]}" ]] || n=$((n + 1))
  done
  echo "$n"
}

# The centre of cell (col, row) as the game hit-tests it (its grid lies 2 pixels left of the
# drawn one), and the corner of the cell as drawn.
e2e_cell_aim() {
  echo "$((262 + 16 * $1))" "$((152 + 16 * $2))"
}
e2e_cell_box() {
  echo "$((16 * $1 + 256))" "$((16 * $2 + 144))" "$((16 * $1 + 271))" "$((16 * $2 + 159))"
}

# --- the board as it should be ---------------------------------------------------------------

# The model holds, for each cell row by row, which cell of the reference (start) screen has the
# picture that cell should show now. Pictures are compared, so no label needs to be read.
e2e_board_reset() {
  E2E_REF_PICTURE=$1
  read -r -a E2E_REF <<<"$(e2e_cells "$1")"
  E2E_MODEL=(0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15)
  E2E_BLANK=15
}

# e2e_board_slide COL ROW: in the model, the tile there moves into the empty cell.
e2e_board_slide() {
  local i=$((($2 - 1) * 4 + $1 - 1))
  local t=${E2E_MODEL[i]}
  E2E_MODEL[i]=${E2E_MODEL[E2E_BLANK]}
  E2E_MODEL[E2E_BLANK]=$t
  E2E_BLANK=$i
}

e2e_board_matches() {
  local -a now
  e2e_cells_now "$1"
  read -r -a now <<<"$E2E_CELLS"
  local i wrong=""
  for i in "${!E2E_MODEL[@]}"; do
    if [[ ${now[i]:-} != "${E2E_REF[E2E_MODEL[i]]}" ]]; then
      wrong+=" ($((i % 4 + 1)),$((i / 4 + 1)))"
    fi
  done
  E2E_WHY="cells not as expected:$wrong in $E2E_CELLS_PICTURE"
  [[ -z $wrong ]]
}

# Pieces the reference cells together as the model has them, for a failure to show.
e2e_board_picture() {
  local -a args=("$E2E_REF_PICTURE" -write mpr:ref +delete)
  local r c k
  for r in 0 1 2 3; do
    args+=("(")
    for c in 0 1 2 3; do
      k=${E2E_MODEL[r * 4 + c]}
      args+=("(" mpr:ref -crop "16x16+$((E2E_BOARD_X + 16 * (k % 4)))+$((E2E_BOARD_Y + 16 * (k / 4)))" +repage ")")
    done
    args+=(+append ")")
  done
  "$E2E_CONVERT" "${args[@]}" -append "$1"
}

# e2e_expect_board WHAT: the window comes to show the board as modelled within a few seconds.
e2e_expect_board() {
  local end=$((SECONDS + 10))
  until e2e_board_matches "$1"; do
    if ((SECONDS >= end)); then
      e2e_board_picture "$E2E_ART/expected-board.png"
      e2e_fail "$1: $E2E_WHY; expected board: $E2E_ART/expected-board.png"
    fi
    sleep 0.1
  done
}

# e2e_expect_board_kept WHAT: after a gesture that must move nothing, and time enough to have
# moved something, the board is still as modelled.
e2e_expect_board_kept() {
  sleep 0.5
  if ! e2e_board_matches "$1"; then
    e2e_board_picture "$E2E_ART/expected-board.png"
    e2e_fail "$1: $E2E_WHY; expected board: $E2E_ART/expected-board.png"
  fi
}

# The walk moves tiles many times a second at its fastest; three looks in a row all differ.
e2e_expect_moving() {
  local -a looks=() pictures=()
  local i
  for i in a b c; do
    ((${#looks[@]} == 0)) || sleep 0.3
    e2e_cells_now "moving-$i"
    looks+=("$E2E_CELLS")
    pictures+=("${E2E_CELLS_PICTURE##*/}")
  done
  if [[ ${looks[0]} == "${looks[1]}" || ${looks[1]} == "${looks[2]}" ]]; then
    e2e_fail "$1: the board stood still (${pictures[*]} in $E2E_ART)"
  fi
}

# e2e_expect_step WHAT: a walk slowed down, which may look the same twice in a row, still takes a
# step within a few seconds.
e2e_expect_step() {
  e2e_cells_now "step-from"
  E2E_STEP_FROM=$E2E_CELLS
  e2e_wait_for 10 "$1: the board to take a step" e2e_stepped
}
e2e_stepped() {
  e2e_cells_now "step-to"
  E2E_WHY="the board stands as in $E2E_CELLS_PICTURE"
  [[ $E2E_CELLS != "$E2E_STEP_FROM" ]]
}

e2e_still_now() {
  local first
  e2e_cells_now still-a
  first=$E2E_CELLS
  sleep 0.3
  e2e_cells_now still-b
  E2E_STILL=$E2E_CELLS
  E2E_WHY="the board still moves ($E2E_CELLS_PICTURE and the one before)"
  [[ $first == "$E2E_STILL" ]]
}

# e2e_expect_still WHAT: the board comes to rest and stays so.
e2e_expect_still() {
  e2e_wait_for 10 "$1: the board to come to rest" e2e_still_now
  local settled=$E2E_STILL
  sleep 0.5
  e2e_cells_now still-later
  [[ $E2E_CELLS == "$settled" ]] ||
    e2e_fail "$1: the board moved again after standing still ($E2E_CELLS_PICTURE)"
}

# --- the end ---------------------------------------------------------------------------------

e2e_expect_running() {
  [[ -n $E2E_SLIDE_PID ]] || e2e_fail "slide has ended already: $1"
  e2e_running "$E2E_SLIDE_PID" && return 0
  local status=0
  wait "$E2E_SLIDE_PID" || status=$?
  E2E_SLIDE_PID=""
  tail -n 20 "$E2E_ART/slide.stderr" | sed 's/^/slide stderr: /' >&2
  e2e_fail "slide ended with status $status, but should still be running: $1"
}

# e2e_expect_exit SECONDS: the game ends by itself within the time, with status 0, having said
# nothing on standard error.
e2e_expect_exit() {
  local limit=$1 end=$((SECONDS + $1))
  while e2e_running "$E2E_SLIDE_PID"; do
    ((SECONDS < end)) || e2e_fail "slide still running ${limit}s after it was told to end"
    sleep 0.1
  done
  local status=0
  wait "$E2E_SLIDE_PID" || status=$?
  E2E_SLIDE_PID=""
  if [[ $status != 0 ]]; then
    sed 's/^/slide stderr: /' "$E2E_ART/slide.stderr" >&2
    e2e_fail "slide ended with status $status, expected 0"
  fi
  if [[ -s $E2E_ART/slide.stderr ]]; then
    sed 's/^/slide stderr: /' "$E2E_ART/slide.stderr" >&2
    e2e_fail "slide ended with status 0, but wrote to standard error"
  fi
}

# e2e_expect_lost_display LINE: the game ends by itself within a few seconds of losing its
# display, with status 1, having said just the one line LINE (a pattern) on standard error.
e2e_expect_lost_display() {
  local end=$((SECONDS + 10)) status=0
  while e2e_running "$E2E_SLIDE_PID"; do
    ((SECONDS < end)) || e2e_fail "slide still running 10s after it lost its display"
    sleep 0.1
  done
  wait "$E2E_SLIDE_PID" || status=$?
  E2E_SLIDE_PID=""
  sed 's/^/slide stderr: /' "$E2E_ART/slide.stderr"
  ((status == 1)) || e2e_fail "slide ended with status $status when it lost its display, expected 1"
  # shellcheck disable=SC2053 # the line is a pattern
  [[ $(wc -l <"$E2E_ART/slide.stderr") == 1 && $(cat "$E2E_ART/slide.stderr") == $1 ]] ||
    e2e_fail "slide said other than one line like '$1' when it lost its display"
}

# True when an open menu's box is on screen with its bottom edge at y $1: 80 for the File menu,
# 128 for the Special menu.
e2e_menu_shown() {
  e2e_shot menu-open
  E2E_WHY=$(e2e_colours "$E2E_SHOT" 16 18 80 "$1" 16 $(($1 + 1)))
  [[ $E2E_WHY == "000000 000000 FFFFFF" ]]
}

# True when x 0..200, y 18..200 is desktop white again, as a closed menu leaves it; shot named $1.
e2e_menu_closed() {
  e2e_shot "$1"
  local white
  white=$(e2e_count "$E2E_SHOT" 0 18 200 200 FFFFFF)
  E2E_WHY="$((201 * 183 - white)) pixels of x 0..200, y 18..200 are not white ($E2E_SHOT)"
  ((white == 201 * 183))
}

# e2e_same_screen REF NAME: the window shows the emulated screen of the picture REF pixel for pixel,
# at its scale, between black bars.
e2e_same_screen() {
  e2e_shot "$2" || return 1
  local lit
  lit=$(e2e_bars_lit)
  E2E_WHY="$E2E_SHOT against $1, $lit pixels of the bars lit"
  [[ $lit == 0 && $(e2e_region "$E2E_SHOT" 0 0 639 399) == "$(e2e_region "$1" 0 0 639 399)" ]]
}
e2e_expect_screen() {
  e2e_wait_for 10 "$2: the window to show the screen as it was" e2e_same_screen "$1" "$2"
}
