// The desktop host: the machine's screen in an SDL2 window, its pointer, keys, clock and bell.
#pragma once

#include <memory>
#include <string>

#include "machine/host.h"

namespace host::sdl {

class SdlHost : public machine::Host {
 public:
  // Opens the window; returns nullptr and sets `error` to one line when there is no display.
  static std::unique_ptr<SdlHost> Open(std::string& error);
  // Tells the player why the window did not open: on standard error, and where a program with
  // windows has no console (Windows) in a message box as well.
  static void ReportStartFailure(const std::string& error);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  void Pump(machine::Machine& machine, machine::PollKind kind) override;
  int32_t CentisecondsSinceMidnight() override;
  void Beep() override;
  void Pause(machine::Machine& machine, std::chrono::microseconds duration) override;
  void PointerVisibilityChanged(bool visible) override;
  void PointerPlaced(int x, int y) override;

 private:
  struct Parts;
  explicit SdlHost(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace host::sdl
