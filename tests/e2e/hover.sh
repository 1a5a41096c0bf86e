# A fast mouse sweeps over the window with no button held: the game follows it a little late,
# waking a few dozen times a second, and keeps following it to the end of the sweep. After a look
# at where the pointer is, the next motion the server reports may already have been read off the
# connection while the game waited for the answer; a game that then slept on the connection alone
# would hear nothing more of the pointer until a click. The faster the mouse, the likelier that
# is: this one reports a few thousand times a second.
source "$(dirname "$0")/harness.sh"

e2e_start

# The main thread's wake-ups so far: each sleep it comes out of.
wakes() {
  awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$E2E_SLIDE_PID/task/$E2E_SLIDE_PID/status"
}

# Some seconds of motion, in one run of xdotool, circling around the board.
read -r cx cy <<<"$(e2e_root_xy 304 192)"
mapfile -t sweep < <(awk -v cx="$cx" -v cy="$cy" 'BEGIN {
  for (i = 0; i < 8000; ++i) {
    printf "mousemove\n%d\n%d\nsleep\n0.0002\n", cx + 120 * cos(i * 0.05), cy + 120 * sin(i * 0.05)
  }
}')
xdotool "${sweep[@]}" &
sweeper=$!

# After half a second of it, each half second of the sweep must wake the game.
sleep 0.5
counts=()
before=$(wakes)
for _ in 1 2 3; do
  sleep 0.5
  now=$(wakes)
  counts+=($((now - before)))
  before=$now
done
e2e_running "$sweeper" || e2e_fail "the sweep ended before the game was watched to its end"
wait "$sweeper"
e2e_note "wake-ups of the game in each half second of the sweep: ${counts[*]}"
for count in "${counts[@]}"; do
  ((count >= 4)) || e2e_fail "the game stopped following the pointer: wake-ups ${counts[*]}"
done
e2e_expect_running "after the sweep"
e2e_key Escape
e2e_expect_exit 10
