// The one interface through which the emulated machine reaches the outside world.
#pragma once

#include <chrono>
#include <cstdint>

#include "machine/registers.h"

namespace machine {

class Machine;

enum class PollKind { kMouse, kKeyboard };

// Thrown by a host from a poll or a pause when the user closes the window: the process entry then
// ends the program by its normal exit sequence.
struct CloseRequested {};

class Host {
 public:
  virtual ~Host() = default;

  // Called by the machine each time the program polls the mouse driver (function 3) or the key
  // buffer, before the machine answers: the host takes the machine's record of what the program
  // did, hands its input to the machine and, by the idle policy, may wait for input first.
  virtual void Pump(Machine& machine, PollKind kind) = 0;

  // Local time of day, in whole hundredths of a second since midnight.
  virtual int32_t CentisecondsSinceMidnight() = 0;

  // One short beep; never blocks.
  virtual void Beep() = 0;

  // The program's busy count, turned into real time; the host keeps showing the screen meanwhile.
  virtual void Pause(Machine& machine, std::chrono::microseconds duration) = 0;

  // The driver's pointer became visible or hidden.
  virtual void PointerVisibilityChanged(bool visible) = 0;

  // The driver placed the pointer (function 4), in screen pixels.
  virtual void PointerPlaced(int x, int y) = 0;

  // Every interrupt-33h call, as the driver received it; for the test host's call log.
  virtual void DriverCalled(const RegisterRecord& in) { static_cast<void>(in); }
};

}  // namespace machine
