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
      loop_.DecideAtPoll(machine, kind, [this] { return int64_t{clock} * kNsPerCentisecond; });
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
  // A pointer that stays as it was sends nothing new, as a real one does not; nor does the tracker
  // then owe anything, since it sends a hover at once.
  if (fed_ && state.x == lastFed_.x && state.y == lastFed_.y && state.buttons == lastFed_.buttons) {
    return;
  }
  lastFed_ = state;
  fed_ = true;
  // The script's states are the device's, as the page's are: the tracker makes of them what the
  // program sees. Its clock is the poll count, which only moves on.
  DriverSink sink(machine.mouse);
  const Clock::time_point now{std::chrono::milliseconds(polls)};
  tracker_.State(sink, {state.x, state.y}, state.buttons, now);
  if (tracker_.HoverDue(now)) {
    tracker_.SendHover(sink, std::nullopt, now);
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
