// A host for the machine's own tests: a scripted pointer and keys, and a record of what the
// machine told it. It feeds the driver itself and keeps no idle policy, so that a machine test
// needs nothing of the hosts' shared code.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace machine_host {

class ScriptedHost : public machine::Host {
 public:
  // One pointer state per driver poll (function 3); the last one repeats. Empty: (0, 0), no
  // buttons.
  std::vector<machine::PointerEvent> mouse;
  // Keys put into the key buffer once that many driver polls have passed (0: before the first).
  std::multimap<int, std::string> keys;

  int polls = 0;
  int keyPolls = 0;
  std::vector<RegisterRecord> driverCalls;
  std::vector<machine::PointerEvent> placements;
  bool pointerVisible = false;

  void Pump(machine::Machine& machine, machine::PollKind kind) override {
    // Each pump takes the record of what the program did, as every host's idle policy does.
    static_cast<void>(machine.TakeActivity());
    if (kind == machine::PollKind::kKeyboard) {
      ++keyPolls;
      DeliverKeys(machine);
      return;
    }
    ++polls;
    DeliverKeys(machine);
    machine::PointerEvent state{};
    if (!mouse.empty()) {
      state = mouse[std::min(next_, mouse.size() - 1)];
      ++next_;
    }
    // A pointer that stays as it was sends nothing new, as a real one does not.
    if (!fed_ || state.x != last_.x || state.y != last_.y || state.buttons != last_.buttons) {
      machine.mouse.Update(state);
      last_ = state;
      fed_ = true;
    }
  }
  int32_t CentisecondsSinceMidnight() override { return 0; }
  void Beep() override {}
  void Pause(machine::Machine&, std::chrono::microseconds) override {}
  void PointerVisibilityChanged(bool visible) override { pointerVisible = visible; }
  void PointerPlaced(int x, int y) override { placements.push_back({x, y, 0}); }
  void DriverCalled(const RegisterRecord& in) override { driverCalls.push_back(in); }

 private:
  void DeliverKeys(machine::Machine& machine) {
    while (!keys.empty() && keys.begin()->first <= polls) {
      machine.keys.Push(keys.begin()->second);
      keys.erase(keys.begin());
    }
  }

  size_t next_ = 0;
  bool fed_ = false;
  machine::PointerEvent last_;
};

}  // namespace machine_host
