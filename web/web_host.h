// The page's host: the machine's screen on a canvas, the page's pointer and keys, the clock and the
// bell, for one run of the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "hosts/bell_queue.h"
#include "hosts/idle_policy.h"
#include "hosts/time_of_day.h"
#include "machine/host.h"

namespace host::web {

class WebHost : public machine::Host {
 public:
  // Opens the page the first time; the page's input goes to the machine that this host pumps,
  // until the host is gone.
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  void Pump(machine::Machine& machine, machine::PollKind kind) override;
  int32_t CentisecondsSinceMidnight() override;
  void Beep() override;
  void Pause(machine::Machine& machine, std::chrono::microseconds duration) override;
  void PointerVisibilityChanged(bool visible) override;
  void PointerPlaced(int x, int y) override;

  // Called when the program has ended: shows its last screen and returns when the user asks to
  // play again.
  void OfferReplay(machine::Machine& machine);

 private:
  using Clock = std::chrono::steady_clock;

  // Hands the page the beeps it is to play now, after the frame that goes with them.
  void RingOwed(Clock::time_point now);

  // Presents and rings what is due now.
  void Tend(machine::Machine& machine, Clock::time_point now);
  // Lets the browser run until input comes or `until` has passed.
  void WaitForInput(machine::Machine& machine, std::optional<Clock::time_point> until);

  IdlePolicy idle_;
  TimeOfDay timeOfDay_;
  BellQueue bell_;
  Clock::time_point lastTurn_;
};

}  // namespace host::web
