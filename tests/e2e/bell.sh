# The bell as a player meets it: a fast drag just after the beep that starts the clock slides
# every tile the pointer crosses, as it does with no sound at all. The sound device opens for the
# beep and closes a few hundred milliseconds later; the game must not stop to see it done, or the
# pointer passes whole cells meanwhile.
# CASE names the check.
source "$(dirname "$0")/harness.sh"

# SDL's dummy driver stands in for a sound card, which Xvfb has none of.
export SDL_AUDIODRIVER=dummy
e2e_start
e2e_shot start
blank=$(e2e_cells "$E2E_SHOT")
blank=${blank##* }

case $E2E_CASE in
  drag-after-beep)
    e2e_press 262 120
    e2e_release
    e2e_expect_moving "the shuffle"
    e2e_key space
    e2e_expect_still "the shuffle, stopped by a key"
    # Long enough for the shuffle's beep to have played and the sound device to have closed.
    sleep 1
    e2e_shot shuffled
    e2e_board_reset "$E2E_SHOT"
    E2E_BLANK=""
    for i in "${!E2E_REF[@]}"; do
      [[ ${E2E_REF[i]} != "$blank" ]] || E2E_BLANK=$i
    done
    [[ -n $E2E_BLANK ]] || e2e_fail "no empty cell on the shuffled board ($E2E_SHOT)"
    row=$((E2E_BLANK / 4 + 1))
    col=$((E2E_BLANK % 4 + 1))
    # The press on the tile beside the empty cell starts the clock with a beep; then the pointer
    # circles the corner where that tile, the empty cell and the two next to them meet, a cell
    # every 10 ms or so, round and round for twice as long as the device stays open. The empty
    # cell follows the pointer and the three tiles turn, unless the game misses a cell.
    other_col=$((col > 1 ? col - 1 : col + 1))
    other_row=$((row > 1 ? row - 1 : row + 1))
    cx=$((270 + 16 * (col < other_col ? col : other_col)))
    cy=$((160 + 16 * (row < other_row ? row : other_row)))
    # Sixteen points a turn, none on a cell's edge, 8 pixels from the corner.
    mapfile -t circle < <(awk -v cx="$cx" -v cy="$cy" -v turns=18 '
      function away(v) { return int(8 * v + (v > 0 ? 0.5 : -0.5)) }
      BEGIN {
        for (i = 0; i < 16 * turns; ++i) {
          a = (2 * i + 1) * 3.14159265 / 16
          printf "%d %d\n", cx + away(cos(a)), cy + away(sin(a))
        }
      }')
    # The cell the game hits at a point, as "col row".
    cell_of() {
      echo "$((($1 - 254) / 16)) $((($2 - 144) / 16))"
    }
    # From the first point of the circle inside the pressed tile.
    first=0
    # shellcheck disable=SC2086 # a point is two words
    until [[ $(cell_of ${circle[first]}) == "$other_col $row" ]]; do
      first=$((first + 1))
    done
    read -r x y <<<"${circle[first]}"
    e2e_move "$x" "$y"
    steps=(mousedown 1)
    e2e_board_slide "$other_col" "$row"
    here="$other_col $row"
    for point in "${circle[@]:first}"; do
      read -r px py <<<"$point"
      read -r rx ry <<<"$(e2e_root_xy "$px" "$py")"
      steps+=(mousemove "$rx" "$ry" sleep 0.002)
      now=$(cell_of "$px" "$py")
      if [[ $now != "$here" ]]; then
        # shellcheck disable=SC2086 # a cell is two words
        e2e_board_slide $now
        here=$now
      fi
    done
    steps+=(mouseup 1)
    # One xdotool for the whole drag, or starting each step would take longer than the step.
    xdotool "${steps[@]}"
    e2e_expect_board "a fast drag round the empty cell at ($col,$row) just after the clock's beep"
    e2e_note "a fast drag just after the beep slid every tile it crossed"
    ;;
  *)
    e2e_fail "no bell check is called '$E2E_CASE'"
    ;;
esac
e2e_key Escape
e2e_expect_exit 10
