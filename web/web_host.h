// The page's host: the machine's screen on a canvas, the page's pointer and keys, the clock and the
// bell, for one run of the program.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/bell_queue.h"
#include "host/host_loop.h"
#include "host/time_of_day.h"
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
  // Hands the page the beeps it is to play now, after the frame that goes with them.
  void RingOwed(Clock::time_point now);

  // The host's side of the loop: the browser has its turn in the waits and the looks.
 public:
  Clock::time_point Now() const { return Clock::now(); }
  int64_t NsOfDay() { return timeOfDay_.Ns(); }
  bool Shown() const;
  void DoWhatIsDue(machine::Machine& machine, Clock::time_point now);
  std::optional<Clock::time_point> NextMoment(const machine::Machine& machine) const;
  void Wait(machine::Machine& machine, std::optional<Clock::time_point> until);
  void TakeInput(machine::Machine& machine);
  Clock::duration InputCheckInterval() const;

 private:
  HostLoop loop_;
  TimeOfDay timeOfDay_;
  BellQueue bell_;
};

}  // namespace host::web
