# The leak checker's word (sdl/leak_check.cpp) hides no leak of the game's own: a block leaked on
# a thread SDL started, or in a listener libwayland-client called (under a headless weston of the
# check's own), is reported with its size, and the program fails.
# Run as: bash leak_plant.sh LEAK_PLANT thread|wayland
set -euo pipefail
plant=${1:?the leak_plant program}
where=${2:?thread or wayland}
declare -A size=([thread]=3333 [wayland]=4444)
bytes=${size[$where]:?no plant is called $where}

work=$(mktemp -d)
weston_pid=""
cleanup() {
  [[ -z $weston_pid ]] || kill "$weston_pid" 2>/dev/null || true
  [[ -z $weston_pid ]] || wait "$weston_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [[ $where == wayland ]]; then
  if ! command -v weston >/dev/null 2>&1; then
    echo "weston is not installed (Debian package weston): this check cannot run"
    exit 77
  fi
  export XDG_RUNTIME_DIR=$work
  chmod 700 "$work"
  export WAYLAND_DISPLAY=leak-plant
  weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 \
    --log="$work/weston.log" >/dev/null 2>&1 &
  weston_pid=$!
  for _ in $(seq 200); do
    [[ -S $work/$WAYLAND_DISPLAY ]] && break
    kill -0 "$weston_pid" 2>/dev/null || {
      tail -n 5 "$work/weston.log" >&2
      echo "weston ended at start: this check cannot run here"
      exit 77
    }
    sleep 0.05
  done
  [[ -S $work/$WAYLAND_DISPLAY ]] || { echo "FAIL: weston made no socket in 10s" >&2; exit 1; }
fi

status=0
"$plant" "$where" 2>"$work/report" || status=$?
cat "$work/report"
if ((status == 0)); then
  echo "FAIL: the planted leak of $bytes bytes ($where) passed the leak checker" >&2
  exit 1
fi
grep -q "leak of $bytes byte(s)" "$work/report" ||
  { echo "FAIL: status $status, but no leak of $bytes bytes reported" >&2; exit 1; }
echo "the leak of $bytes bytes ($where) was reported, status $status"
