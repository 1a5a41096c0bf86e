// The machine's bell as every host sounds it: a short square wave of about 2 kHz.
#pragma once

namespace host {

constexpr int kBellHz = 2000;
constexpr int kBellToneMs = 60;
// Two bells in a row must be heard as two.
constexpr int kBellGapMs = 30;
// A burst of bells must not keep ringing long after the program has moved on: at most this many
// sound or wait to sound at any moment.
constexpr int kMaxBellsQueued = 3;
// How long the sound stays ready after the last beep has played: its last samples are still on
// their way through the sound system, and bells tend to come in bursts.
constexpr int kBellRestMs = 250;

}  // namespace host
