// The SDL host's video: the window's layout, presenting changed frames, and the pointer's image.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/changed_frame.h"
#include "host/layout.h"
#include "host/moments.h"
#include "host/pacing.h"
#include "machine/machine.h"
#include "sdl/view.h"
#include "sdl/window.h"

namespace host::sdl {

class Video {
 public:
  explicit Video(Window& window);
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  // Finds how to put frames in the window (see OpenView); false, with `error` set to one line,
  // when there is no way.
  bool OpenView(bool surfaceOnly, std::string& error);

  const Layout& WindowLayout() const { return layout_; }
  // How long one frame of the display lasts.
  Clock::duration Refresh() const { return pacing_.Refresh(); }

  // Called when the window's size or display changed.
  void Resized();
  void DisplayChanged();
  // The window's pixels may have been lost (shown again, exposed): the next present draws it whole.
  void RedrawWhole() { pacing_.Redraw(); }
  void Minimised(bool minimised) { pacing_.Hide(minimised); }
  bool Shown() const { return !pacing_.Hidden(); }

  // Presents the frame when it has changed and the last present is a display refresh old.
  void PresentIfDue(machine::Machine& machine, Clock::time_point now) {
    if (pacing_.Due(machine.FrameVersion(), now)) {
      Present(machine, now);
    }
  }
  bool HasPresented() const { return pacing_.PresentedOnce(); }
  // When a frame waits to be presented: the moment it is due.
  std::optional<Clock::time_point> NextMoment(const machine::Machine& machine) const {
    return pacing_.NextMoment(machine.FrameVersion());
  }

  void ShowPointer(bool visible);
  // Moves the system pointer over screen pixel (x, y).
  void PlacePointer(int x, int y);

 private:
  void Present(machine::Machine& machine, Clock::time_point now);
  void MakePointer();
  void SettlePointer();

  Window& window_;
  std::unique_ptr<View> view_;
  Layout layout_;
  // The size the window has on the display.
  WindowSize shownSize_;
  FramePacing pacing_;

  ChangedFrame frame_;

  int cursorScale_ = 0;
  // The pointer as the program left it before the first frame; the driver starts it hidden.
  bool pointerShown_ = false;
  std::optional<ScreenPoint> pointerPlace_;
};

}  // namespace host::sdl
