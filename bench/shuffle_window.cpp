// The shuffle's speed in the real window: the program on the SDL host, as the game runs it, with
// a decorator in between that forwards every call and counts the walk's steps. The benchmark
// starts the shuffle with a real click and ends it with Escape, twice.
// Prints on exit: steps N moves N seconds S
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "app/entry.h"
#include "game/game_state.h"
#include "sdl/sdl_host.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kStepsPerClockRead = 4096;

class CountingHost : public machine::Host {
 public:
  explicit CountingHost(machine::Host& inner) : inner_(inner) {}

  // A step of the walk is the driver poll after a random draw: the walk draws once per step and
  // polls the keys, whose pump takes the record, just before it. The clock is read at the first
  // step and then once per many, so that the count does not weigh on what it counts.
  void Pump(machine::Machine& machine, machine::PollKind kind) override {
    if (kind == machine::PollKind::kMouse &&
        machine.Recorded().Did(machine::Activity::kDrewRandom)) {
      if (steps_ % kStepsPerClockRead == 0) {
        const Clock::time_point now = Clock::now();
        if (steps_ == 0) {
          first_ = now;
        }
        last_ = now;
        stepsAtLast_ = steps_;
        movesAtLast_ = moves_;
      }
      ++steps_;
      if (game.blankCol != blankCol_ || game.blankRow != blankRow_) {
        ++moves_;
        blankCol_ = game.blankCol;
        blankRow_ = game.blankRow;
      }
    }
    inner_.Pump(machine, kind);
  }
  int32_t CentisecondsSinceMidnight() override { return inner_.CentisecondsSinceMidnight(); }
  void Beep() override { inner_.Beep(); }
  void Pause(machine::Machine& machine, std::chrono::microseconds duration) override {
    inner_.Pause(machine, duration);
  }
  void PointerVisibilityChanged(bool visible) override { inner_.PointerVisibilityChanged(visible); }
  void PointerPlaced(int x, int y) override { inner_.PointerPlaced(x, y); }
  void DriverCalled(const RegisterRecord& in) override { inner_.DriverCalled(in); }

  // Steps between the first clock read and the last, over the time between them.
  void Report() const {
    std::printf("steps %lld moves %lld seconds %.6f\n", static_cast<long long>(stepsAtLast_),
                static_cast<long long>(movesAtLast_),
                std::chrono::duration<double>(last_ - first_).count());
  }
  bool Counted() const { return stepsAtLast_ > 0; }

 private:
  machine::Host& inner_;
  int64_t steps_ = 0;
  int64_t moves_ = 0;
  int64_t stepsAtLast_ = 0;
  int64_t movesAtLast_ = 0;
  int16_t blankCol_ = 4;
  int16_t blankRow_ = 4;
  Clock::time_point first_;
  Clock::time_point last_;
};

}  // namespace

int main() {
  std::string error;
  std::unique_ptr<host::sdl::SdlHost> host = host::sdl::SdlHost::Open(error);
  if (!host) {
    std::fprintf(stderr, "shuffle_window: %s\n", error.c_str());
    return 1;
  }
  CountingHost counting(*host);
  machine::Machine machine(counting);
  const int status = RunEntry(machine, std::cerr);
  if (status != 0 || !counting.Counted()) {
    std::fprintf(stderr, "shuffle_window: no shuffle was counted (status %d)\n", status);
    return 1;
  }
  counting.Report();
  return 0;
}
