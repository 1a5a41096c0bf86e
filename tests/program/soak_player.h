// The soak's player: seeded input for the whole program, suited to where it is waiting.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "machine/mouse_driver.h"
#include "tests/program/soak_invariants.h"
#include "tests/support/geometry.h"

namespace soak {

constexpr int32_t kDay = 8640000;  // hundredths of a second

// A seeded player: pointer gestures that suit the place the program is in, now and then wild
// ones, bursts of keys and a clock that runs, jumps both ways and passes midnight.
class Player {
 public:
  explicit Player(uint32_t seed) : rng_(seed) {}

  int32_t FirstClock() { return Between(0, kDay - 1); }
  // The pointer state that answers this poll.
  machine::PointerEvent Next(Place place);
  // The keys typed at this poll: mostly none, sometimes more than the buffer holds.
  std::vector<std::string> Keys();
  // The time of day at the next poll.
  int32_t Clock(int32_t now);

 private:
  using Rect = geometry::Rect;

  int Between(int lo, int hi);
  bool OneIn(int n);
  std::string Key();
  int Coord(int lo, int hi);
  uint16_t Buttons(bool left);
  void Push(int x, int y, bool left, int polls);
  void Press(const Rect& r, int polls);
  void Tap(const Rect& r);
  void Drag(const Rect& from, const Rect& to, bool release);
  void Rest(int polls);
  int Far();
  void Wild(int polls);
  Rect AnyCell();
  Rect BesideBlank();
  void PlanMainLoop(Place place);
  void PlanShuffle();
  void PlanMenu(int items, int chooseUpTo, int chooseLast);
  void Plan(Place place);

  std::mt19937 rng_;
  std::deque<machine::PointerEvent> plan_;
  machine::PointerEvent last_{};
  Place lastPlace_ = kFree;
};

}  // namespace soak
