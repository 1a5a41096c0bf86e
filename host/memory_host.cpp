// The test host: the program's input comes from a script and its output is kept for checking.
#include "host/memory_host.h"

namespace host {

void MemoryHost::DeliverKeys(machine::Machine& machine) {
  while (!keys.empty() && keys.begin()->first <= polls) {
    machine.keys.Push(keys.begin()->second);
    keys.erase(keys.begin());
  }
}

void MemoryHost::Pump(machine::Machine& machine, machine::PollKind kind) {
  const IdleDecision idle =
      loop_.Judge(machine, kind, [this] { return int64_t{clock} * kNsPerCentisecond; });
  if (kind == machine::PollKind::kKeyboard) {
    idleAtKeyPoll = idle;
    ++keyPolls;
    DeliverKeys(machine);
    return;
  }
  idleAtMousePoll = idle;
  if (++polls > pollLimit) {
    throw PollLimitReached("the program polled the mouse more than " + std::to_string(pollLimit) +
                           " times");
  }
  if (onPoll) {
    onPoll(*this);
  }
  DeliverKeys(machine);
  machine::PointerEvent state{};
  if (!mouse.empty()) {
    state = mouse[std::min(nextMouse_, mouse.size() - 1)];
    ++nextMouse_;
  }
  // A pointer that stays as it was sends nothing new, as a real one does not.
  if (!fed_ || state.x != lastFed_.x || state.y != lastFed_.y ||
      state.buttons != lastFed_.buttons) {
    machine.mouse.Update(state);
    lastFed_ = state;
    fed_ = true;
  }
}

void MemoryHost::Pause(machine::Machine& machine, std::chrono::microseconds duration) {
  static_cast<void>(machine);
  pauses.push_back(duration);
}

std::vector<int> MemoryHost::DriverFunctions() const {
  std::vector<int> functions;
  functions.reserve(driverCalls.size());
  for (const RegisterRecord& r : driverCalls) {
    functions.push_back(r.ax);
  }
  return functions;
}

}  // namespace host
