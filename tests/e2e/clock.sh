# The clock: after a shuffle, the first press in x 238..365, y 128..255 starts it, and the clock
# line counts the seconds up in a two-character field; a new shuffle sets it back to 00:00.
source "$(dirname "$0")/harness.sh"

e2e_start
e2e_shot start
start=$E2E_SHOT
clock_at_start=$(e2e_region "$start" 256 240 351 255)
minutes_at_start=$(e2e_region "$start" 312 240 327 255)
seconds_at_start=$(e2e_region "$start" 336 240 351 255)

shuffle() {
  e2e_press 262 120
  e2e_release
  e2e_expect_moving "$1"
  e2e_key space
  e2e_expect_still "$1, stopped by a key"
}

shuffle "the first shuffle"

# One pixel beyond each side of the zone: the clock stays at 00:00.
for point in "237 200" "366 200" "300 127" "300 256"; do
  read -r x y <<<"$point"
  e2e_click "$x" "$y"
done
sleep 1.2
e2e_shot outside-the-zone
[[ $(e2e_region "$E2E_SHOT" 256 240 351 255) == "$clock_at_start" ]] ||
  e2e_fail "presses just outside the clock zone changed the clock line ($E2E_SHOT)"

# The zone's far corner, on the window's margin and off the board: it starts the clock.
e2e_click 365 255
declare -A seconds_seen=()
for i in $(seq 16); do
  e2e_shot "running-$i"
  seconds_seen[$(e2e_region "$E2E_SHOT" 336 240 351 255)]=1
  [[ $(e2e_region "$E2E_SHOT" 312 240 327 255) == "$minutes_at_start" ]] ||
    e2e_fail "the minutes field left 00 within seconds of the start ($E2E_SHOT)"
  spill=$(e2e_count "$E2E_SHOT" 352 240 359 255 AAAAAA)
  ((spill == 128)) || e2e_fail "the seconds field spills past two characters ($E2E_SHOT)"
  sleep 0.25
done
unset "seconds_seen[$seconds_at_start]"
((${#seconds_seen[@]} >= 3)) ||
  e2e_fail "the seconds field showed only ${#seconds_seen[@]} readings other than 00 in ~4s"

shuffle "a new shuffle"
sleep 1.2
e2e_shot after-a-new-shuffle
[[ $(e2e_region "$E2E_SHOT" 256 240 351 255) == "$clock_at_start" ]] ||
  e2e_fail "a new shuffle did not set the clock line back to the start's ($E2E_SHOT)"
e2e_note "the clock starts in its zone and counts the seconds"
