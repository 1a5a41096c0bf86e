// A host with no window: scripted pointer, keys and clock, and a record of what the program did.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/button_tracker.h"
#include "host/host_loop.h"
#include "host/idle_policy.h"
#include "machine/machine.h"

namespace host {

// A scripted run polled more often than its limit: the program is stuck in a loop.
struct PollLimitReached : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class MemoryHost : public machine::Host {
 public:
  // --- The script.
  // One pointer state per driver poll (function 3); the last one repeats. Empty: (0, 0), no
  // buttons. Each reaches the driver through the button tracker, as a real host's pointer does.
  std::vector<machine::PointerEvent> mouse;
  // Keys put into the key buffer once that many driver polls have passed (0: before the first).
  std::multimap<int, std::string> keys;
  // Time of day, in hundredths of a second since midnight.
  int32_t clock = 0;
  // Called at every driver poll, after `polls` has moved and before the poll is answered.
  std::function<void(MemoryHost&)> onPoll;
  // More driver polls than this end the run with PollLimitReached.
  int pollLimit = 100000;

  // --- The record.
  int polls = 0;
  int keyPolls = 0;
  std::vector<int> beeps;  // the driver poll count at each beep
  std::vector<RegisterRecord> driverCalls;
  std::vector<std::chrono::microseconds> pauses;
  std::vector<machine::PointerEvent> placements;
  bool pointerVisible = false;
  // What the idle policy decided at the latest mouse and keyboard pumps, before that pump's input
  // arrived: what a real host would have done there.
  IdleDecision idleAtMousePoll;
  IdleDecision idleAtKeyPoll;

  void Pump(machine::Machine& machine, machine::PollKind kind) override;
  int32_t CentisecondsSinceMidnight() override { return clock; }
  void Beep() override { beeps.push_back(polls); }
  void Pause(machine::Machine& machine, std::chrono::microseconds duration) override;
  void PointerVisibilityChanged(bool visible) override { pointerVisible = visible; }
  void PointerPlaced(int x, int y) override { placements.push_back({x, y, 0}); }
  void DriverCalled(const RegisterRecord& in) override { driverCalls.push_back(in); }

  // The function numbers (AX) of the driver calls so far.
  std::vector<int> DriverFunctions() const;

 private:
  void DeliverKeys(machine::Machine& machine);
  size_t nextMouse_ = 0;
  bool fed_ = false;
  machine::PointerEvent lastFed_;
  ButtonTracker tracker_;
  HostLoop loop_;
};

}  // namespace host
