// When a host presents the machine's frame: the first at once, then a changed frame at most once a
// display refresh, and nothing while the window shows nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/moments.h"

namespace host {

class FramePacing {
 public:
  explicit FramePacing(Clock::duration refresh) : refresh_(refresh) {}

  // How long one frame of the display lasts.
  Clock::duration Refresh() const { return refresh_; }
  void SetRefresh(Clock::duration refresh) { refresh_ = refresh; }

  // Whether the frame of version `version` has yet to reach the window.
  bool Pending(uint64_t version) const {
    return !hidden_ && (!presentedOnce_ || mustRedraw_ || version != presented_);
  }
  // Whether to present it at `now`.
  bool Due(uint64_t version, Clock::time_point now) const {
    return Pending(version) && (!presentedOnce_ || now - lastTry_ >= refresh_);
  }
  // While a frame waits: the moment it is due.
  std::optional<Clock::time_point> NextMoment(uint64_t version) const {
    if (!Pending(version)) {
      return std::nullopt;
    }
    return lastTry_ + refresh_;
  }

  // A present was tried at `now`: whatever came of it, the next waits its refresh, so that a
  // failing window cannot eat the CPU.
  void Tried(Clock::time_point now) { lastTry_ = now; }
  // The window shows the frame of `version`, or will when it is shown again.
  void Presented(uint64_t version) {
    presented_ = version;
    presentedOnce_ = true;
    mustRedraw_ = false;
  }
  // The window lost what it showed (shown again, exposed, resized): the frame goes again.
  void Redraw() { mustRedraw_ = true; }
  bool RedrawAsked() const { return mustRedraw_; }
  // A minimised or hidden window is shown nothing.
  void Hide(bool hidden) { hidden_ = hidden; }
  bool Hidden() const { return hidden_; }
  // A new run of the program, of which nothing has been presented.
  void Restart() {
    presentedOnce_ = false;
    presented_ = 0;
  }
  bool PresentedOnce() const { return presentedOnce_; }

 private:
  Clock::duration refresh_;
  Clock::time_point lastTry_{};
  uint64_t presented_ = 0;
  bool presentedOnce_ = false;
  bool mustRedraw_ = false;
  bool hidden_ = false;
};

}  // namespace host
