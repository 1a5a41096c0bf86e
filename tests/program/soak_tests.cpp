// A long seeded soak of the whole program under random input: the runner, which plays run after
// run with the player's input and holds each pass to the invariants.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/program/soak_invariants.h"
#include "tests/program/soak_player.h"
#include "tests/support/scenario.h"

namespace {

using machine::PointerEvent;
using soak::Exit;
using soak::kBudgetSpent;
using soak::kEscapeKey;
using soak::kExits;
using soak::kPlaces;
using soak::kQuitItem;
using soak::kRightButton;
using soak::Place;

// The memory host, also noting whether a step of the shuffle ran since the last mouse poll: the
// host takes the machine's record at every pump, before the poll hook could look at it.
class SoakHost : public host::MemoryHost {
 public:
  void Pump(machine::Machine& machine, machine::PollKind kind) override {
    stepSinceMousePoll_ =
        stepSinceMousePoll_ ||
        machine.Recorded().Did(machine::Activity::kDrewRandom | machine::Activity::kPaused);
    if (kind == machine::PollKind::kMouse) {
      shuffleStepBeforePoll = stepSinceMousePoll_;
      stepSinceMousePoll_ = false;
    }
    host::MemoryHost::Pump(machine, kind);
  }

  bool shuffleStepBeforePoll = false;

 private:
  bool stepSinceMousePoll_ = false;
};

struct Totals {
  long polls = 0;
  int runs = 0;
  std::array<long, kPlaces> visits{};
  std::array<int, kExits> exits{};
  long violations = 0;
  std::vector<std::string> reports;
};

// One program run to its end under a seeded player, checking the program after every pass.
class SoakRun {
 public:
  SoakRun(uint32_t seed, long budget, Totals& totals)
      : seed_(seed),
        budget_(budget),
        totals_(totals),
        player_(seed),
        invariants_([this](const std::string& what) { Violation(what); }) {
    host_.clock = player_.FirstClock();
    // The poll that spends the budget sends the right button; a program that goes on past it is
    // stuck.
    host_.pollLimit = static_cast<int>(budget - totals.polls) + 2;
    host_.onPoll = [this](host::MemoryHost&) { OnPoll(); };
  }

  void Run() {
    std::ostringstream err;
    int status = -1;
    try {
      status = RunEntry(machine_, err);
    } catch (const std::exception& e) {
      Violation(std::string("the run did not end: ") + e.what());
    }
    totals_.polls += host_.polls;
    ++totals_.runs;
    if (status == -1) {
      return;
    }
    if (status != 0) {
      Violation("the program ended with status " + std::to_string(status) + ": " + err.str());
      return;
    }
    const Exit exit = invariants_.AtTheEnd(machine_, host_, totals_.polls >= budget_);
    if (exit != kExits) {
      ++totals_.exits[exit];
    }
  }

 private:
  void Violation(const std::string& what) {
    ++totals_.violations;
    if (totals_.reports.size() < 20) {
      totals_.reports.push_back("seed " + std::to_string(seed_) + ", poll " +
                                std::to_string(host_.polls) + ": " + what);
    }
  }

  void OnPoll() {
    if (host_.polls == 1) {
      scenario::WidenLimits(machine_);
    }
    const Place place = invariants_.AtPoll(machine_, host_, host_.shuffleStepBeforePoll);
    ++totals_.visits[place];
    Answer(place);
    host_.driverCalls.clear();
    host_.pauses.clear();
    host_.beeps.clear();
  }

  // Chooses the input this poll answers with, and whether it must end the program.
  void Answer(Place place) {
    machine::PointerEvent next = player_.Next(place);
    if (totals_.polls + host_.polls >= budget_) {
      next = {0, 0, 2};
    }
    host_.mouse.assign(1, next);
    std::vector<std::string> keys = player_.Keys();
    invariants_.Sent(place, next, keys);
    for (std::string& key : keys) {
      host_.keys.insert({host_.polls, std::move(key)});
    }
    host_.clock = player_.Clock(host_.clock);
  }

  uint32_t seed_;
  long budget_;
  Totals& totals_;
  soak::Player player_;
  soak::Invariants invariants_;
  SoakHost host_;
  machine::Machine machine_{host_};
};

long EnvOr(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::strtol(value, nullptr, 10) : fallback;
}

const char* const kPlaceNames[kPlaces] = {
    "main free", "armed",  "timing",    "shuffle speed0", "speed1",
    "speed3",    "speed5", "file menu", "special menu",
};

const char* const kExitNames[kExits] = {"right button", "escape", "quit item", "budget spent"};

// A million driver polls over runs of seeds base, base + 1, ...; SLIDE_SOAK_SEED sets the base
// (a failing run's seed replays it first) and SLIDE_SOAK_POLLS the number of polls. A sanitizer
// ends the process with no word of the run: SLIDE_SOAK_TRACE names each run as it starts.
TEST(Soak, AMillionRandomPollsKeepEveryInvariant) {
  const auto base = static_cast<uint32_t>(EnvOr("SLIDE_SOAK_SEED", 1989));
  const long budget = EnvOr("SLIDE_SOAK_POLLS", 1000000);
  const bool trace = std::getenv("SLIDE_SOAK_TRACE") != nullptr;
  Totals totals;
  const auto start = std::chrono::steady_clock::now();
  while (totals.polls < budget) {
    const uint32_t seed = base + static_cast<uint32_t>(totals.runs);
    if (trace) {
      std::cerr << "soak: the run of seed " << seed << " starts after " << totals.polls << " polls"
                << std::endl;
    }
    SoakRun(seed, budget, totals).Run();
  }
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::ostringstream figure;
  figure << "soak: " << totals.polls << " polls in " << totals.runs << " runs (seeds " << base
         << " to " << base + static_cast<uint32_t>(totals.runs) - 1 << "), states visited:";
  for (int p = 0; p < kPlaces; ++p) {
    figure << (p == 0 ? " " : ", ") << kPlaceNames[p] << " " << totals.visits[p];
  }
  figure << "; ways out:";
  for (int e = 0; e < kExits; ++e) {
    figure << (e == 0 ? " " : ", ") << kExitNames[e] << " " << totals.exits[e];
  }
  figure << "; invariant violations " << totals.violations << "; " << seconds << " s";
  std::cout << figure.str() << std::endl;
  RecordProperty("soak", figure.str());

  std::string reports;
  for (const std::string& r : totals.reports) {
    reports += "\n  " + r;
  }
  EXPECT_EQ(totals.violations, 0) << "replay a run with SLIDE_SOAK_SEED=<seed>:" << reports;
  const long least = budget / 2000;
  for (int p = 0; p < kPlaces; ++p) {
    EXPECT_GE(totals.visits[p], least) << kPlaceNames[p];
  }
  for (Exit e : {kRightButton, kEscapeKey, kQuitItem}) {
    EXPECT_GE(totals.exits[e], budget / 200000) << kExitNames[e];
  }
}

}  // namespace
