// The machine's bell as every host sounds it: a short square wave of about 2 kHz.
#pragma once

namespace host {

constexpr int kBellHz = 2000;
constexpr int kBellToneMs = 60;
// Two bells in a row must be heard as two.
constexpr int kBellGapMs = 30;
// Beeps that come faster than they play are shortened to keep the sound in step with the game,
// but no shorter than this, which is still heard as a beep, and still with a gap after it.
constexpr int kShortestBellToneMs = 20;
constexpr int kShortestBellGapMs = 10;
// How far the sound may fall behind the program before the beeps that wait are shortened: the
// three full beeps that a player hears as one burst.
constexpr int kBellLagMs = 3 * (kBellToneMs + kBellGapMs);
// Only a burst faster than even the shortest beeps, kept up for long, gets this far behind: what
// would sound later than this tells the player nothing and is dropped.
constexpr int kLongestBellLagMs = 1000;
// How long the sound stays ready after the last beep has played: its last samples are still on
// their way through the sound system, and bells tend to come in bursts.
constexpr int kBellRestMs = 250;

}  // namespace host
