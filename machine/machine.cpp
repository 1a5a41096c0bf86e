// The machine's own services: interrupts, random numbers, time of day, bell, pause and keys.
#include "machine/machine.h"

#include <cassert>

namespace machine {

namespace {

// The flags an interrupt call passes on from the caller's record: carry, parity, auxiliary carry,
// zero, sign, trap, direction and overflow.
constexpr uint16_t kLoadedFlags = 0x0DD5;
constexpr int16_t kMouseInterrupt = 0x33;
constexpr std::chrono::microseconds kPauseCount{50};

Machine* current = nullptr;

}  // namespace

Machine::Machine(Host& h, MachineOptions options) : host(h), mouse(options.mouseDriverInstalled) {}

void Machine::CallInterrupt(int16_t& number, const RegisterRecord& in, RegisterRecord& out) {
  if (number < 0 || number > 255) {
    number = -1;
    return;
  }
  RegisterRecord regs = in;
  regs.flags = static_cast<int16_t>(static_cast<uint16_t>(in.flags) & kLoadedFlags);
  if (number == kMouseInterrupt) {
    host.DriverCalled(regs);
    if (mouse.Installed()) {
      mouse.Handle(*this, regs);
    }
  }
  // Any other vector, and 33h with no driver behind it, returns at once and changes nothing.
  out = regs;
}

double Machine::Random() {
  did_ |= Activity::kDrewRandom;
  // 53 random bits scaled by 2^-53: every value is below 1.
  return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

float Machine::SecondsSinceMidnight() {
  did_ |= Activity::kReadTime;
  readCentiseconds_ = host.CentisecondsSinceMidnight();
  return static_cast<float>(readCentiseconds_) / 100.0F;
}

void Machine::Bell() {
  did_ |= Activity::kBeeped;
  host.Beep();
}

void Machine::PauseCounts(int32_t counts) {
  did_ |= Activity::kPaused;
  // A single count is the pause of the fastest speed: it must cost nothing.
  if (counts > 1) {
    host.Pause(*this, counts * kPauseCount);
  }
}

std::string Machine::PollKey() {
  host.Pump(*this, PollKind::kKeyboard);
  std::string key = keys.Take();
  if (!key.empty()) {
    did_ |= Activity::kGotInput;
  }
  return key;
}

void BindMachine(Machine* machine) {
  current = machine;
}

Machine& CurrentMachine() {
  assert(current != nullptr);
  return *current;
}

}  // namespace machine
