// The emulated machine: its screen, keys and mouse driver, and the services behind the program's
// clock, bell and random numbers.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "machine/graphics.h"
#include "machine/host.h"
#include "machine/key_buffer.h"
#include "machine/mouse_driver.h"
#include "machine/registers.h"
#include "machine/text_layer.h"

namespace machine {

// What the program did between two pumps, beyond polling: what the idle policy needs to tell a
// pass that can only repeat itself from one that may differ. One bit a deed, in the form the
// policy keeps the last four intervals in: the program sets them millions of times a second, and
// a host reads them as often, so they are set, read and kept a byte at a time.
struct Activity {
  enum Deed : uint8_t {
    // Bits 1 and 2 are the policy's, for the kind of poll that ends the interval.
    kChangedFrame = 4,
    kReadTime = 8,
    kBeeped = 16,
    kDrewRandom = 32,
    kPaused = 64,
    kGotInput = 128,
  };
  // Whatever the clock says, after any of these the next pass may differ.
  static constexpr uint8_t kActed = kBeeped | kDrewRandom | kPaused | kGotInput;

  uint8_t deeds = 0;
  // The hundredth of the day the program read last, when it read the time.
  int32_t readCentiseconds = -1;

  bool Did(uint8_t deed) const { return (deeds & deed) != 0; }
};

struct MachineOptions {
  bool mouseDriverInstalled = true;
};

class Machine {
 public:
  Machine(Host& host, MachineOptions options = {});

  Host& host;
  Graphics graphics;
  TextLayer text;
  KeyBuffer keys;
  MouseDriver mouse;

  // The software-interrupt call; only 33h has a handler.
  void CallInterrupt(int16_t& number, const RegisterRecord& in, RegisterRecord& out);

  // A frame version that moves whenever graphics or text change.
  uint64_t FrameVersion() const { return graphics.Version() + text.Version(); }

  void SeedRandom(uint64_t seed) { random_.seed(seed); }
  double Random();
  float SecondsSinceMidnight();
  void Bell();
  void PauseCounts(int32_t counts);
  std::string PollKey();

  // Called by the host at every pump: what the program did since the last call, which starts a
  // new record.
  Activity TakeActivity() {
    const Activity taken = Recorded();
    takenVersion_ = FrameVersion();
    // The time last read stays known: a pass that reads it no more is still judged by it.
    did_ = 0;
    return taken;
  }
  // The record so far, left in place: for a host that wraps another and must not take it.
  Activity Recorded() const {
    const uint8_t changed = FrameVersion() != takenVersion_ ? Activity::kChangedFrame : 0;
    return {.deeds = static_cast<uint8_t>(did_ | changed), .readCentiseconds = readCentiseconds_};
  }
  // Called by the mouse driver when a poll tells the program something new.
  void NoteInput() { did_ |= Activity::kGotInput; }

 private:
  std::mt19937_64 random_;
  // The record's deeds so far, but for the frame's change, which the frame's version tells.
  uint8_t did_ = 0;
  int32_t readCentiseconds_ = -1;
  uint64_t takenVersion_ = 0;
};

// The program's calls reach the machine bound here; one machine at a time.
void BindMachine(Machine* machine);
Machine& CurrentMachine();

}  // namespace machine
