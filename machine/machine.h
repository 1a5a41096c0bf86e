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
// pass that can only repeat itself from one that may differ.
struct Activity {
  bool changedFrame = false;
  bool beeped = false;
  bool drewRandom = false;
  bool paused = false;
  bool readTime = false;
  bool gotInput = false;
  // The hundredth of the day the program read last, when it read the time.
  int32_t readCentiseconds = -1;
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
    return {.changedFrame = FrameVersion() != takenVersion_,
            .beeped = (did_ & kBeeped) != 0,
            .drewRandom = (did_ & kDrewRandom) != 0,
            .paused = (did_ & kPaused) != 0,
            .readTime = (did_ & kReadTime) != 0,
            .gotInput = (did_ & kGotInput) != 0,
            .readCentiseconds = readCentiseconds_};
  }
  // Called by the mouse driver when a poll tells the program something new.
  void NoteInput() { did_ |= kGotInput; }

 private:
  std::mt19937_64 random_;
  // The record as bits: the program sets them millions of times a second, and a host reads them
  // as often, so they are set and read a byte at a time.
  enum : uint8_t {
    kBeeped = 1,
    kDrewRandom = 2,
    kPaused = 4,
    kReadTime = 8,
    kGotInput = 16,
  };
  uint8_t did_ = 0;
  int32_t readCentiseconds_ = -1;
  uint64_t takenVersion_ = 0;
};

// The program's calls reach the machine bound here; one machine at a time.
void BindMachine(Machine* machine);
Machine& CurrentMachine();

}  // namespace machine
