# The clock across a change of the local time: a game played while Berlin's summer time ends, or
# starts, counts the seconds it lasted, not the hour the local time moved. libfaketime puts the
# game's clocks just before the change; CASE is summer-time-ends or summer-time-starts.
source "$(dirname "$0")/harness.sh"

faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
[[ -e $faketime_lib ]] || e2e_fail "this journey needs libfaketime (Debian package: libfaketime)"

case $E2E_CASE in
  summer-time-ends) change=1792890000 ;;   # 2026-10-25 03:00 CEST, which becomes 02:00 CET
  summer-time-starts) change=1806195600 ;; # 2027-03-28 02:00 CET, which becomes 03:00 CEST
  *) e2e_fail "unknown case '$E2E_CASE'" ;;
esac
[[ $(TZ=Europe/Berlin date -d "@$((change - 1))" +%Z) != $(TZ=Europe/Berlin date -d "@$change" +%Z) ]] ||
  e2e_fail "no change of Berlin's local time at $change: the time zone data differs"

# The game starts 20 seconds before the change, its clocks running on from there at the real pace;
# libfaketime takes the offset in seconds with its sign.
offset=$((change - 20 - $(date +%s)))
real_slide=$E2E_SLIDE
E2E_SLIDE=$E2E_TMP/slide-at-the-change
cat >"$E2E_SLIDE" <<SH
#!/bin/sh
export TZ=Europe/Berlin LD_PRELOAD=$faketime_lib FAKETIME=$(printf %+d "$offset") FAKETIME_NO_CACHE=1
# The checked build's runtime would refuse to start behind a library loaded before it.
export ASAN_OPTIONS=\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}verify_asan_link_order=0
exec "$real_slide"
SH
chmod +x "$E2E_SLIDE"

e2e_start
e2e_shot start
minutes_at_start=$(e2e_region "$E2E_SHOT" 312 240 327 255)
seconds_at_start=$(e2e_region "$E2E_SHOT" 336 240 351 255)

e2e_press 262 120
e2e_release
e2e_expect_moving "the shuffle"
e2e_key space
e2e_expect_still "the shuffle, stopped by a key"
e2e_click 300 140
started=$(($(date +%s) + offset))
((started < change - 1)) ||
  e2e_fail "the clock started $((started - change + 20))s after the game, past the change: too late to tell"
# A few seconds of play on the other side of the change.
while (($(date +%s) + offset < change + 4)); do
  sleep 0.2
done
e2e_shot after-the-change
[[ $(e2e_region "$E2E_SHOT" 312 240 327 255) == "$minutes_at_start" ]] ||
  e2e_fail "the minutes field left 00 in under a minute of play across the change ($E2E_SHOT)"
[[ $(e2e_region "$E2E_SHOT" 336 240 351 255) != "$seconds_at_start" ]] ||
  e2e_fail "the seconds field never moved ($E2E_SHOT)"
e2e_note "a game across the change of local time ($E2E_CASE) counted only its own seconds"
