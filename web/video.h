// The web host's video: where the canvas lies, presenting changed frames, and the pointer's image.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "host/changed_frame.h"
#include "host/layout.h"
#include "host/moments.h"
#include "host/pacing.h"
#include "machine/machine.h"
#include "machine/screen.h"

namespace host::web {

class Video {
 public:
  // The page's size in device pixels and the view and fit it shows: a new layout, and a new
  // pointer when its scale changed.
  void Resized(int width, int height, PageView view, PageFit fit);
  const Layout& PageLayout() const { return layout_; }

  // A new machine, of which nothing has been presented yet. The canvas still shows the frame of
  // the last run, so the first present of this one sends only what differs from it.
  void Begin();

  // Presents the frame when it has changed and the last present is a display refresh old.
  void PresentIfDue(machine::Machine& machine, Clock::time_point now);
  // Presents the frame if it has changed, however recent the last present.
  void PresentNow(machine::Machine& machine, Clock::time_point now);
  // When a frame waits to be presented: the moment it is due.
  std::optional<Clock::time_point> NextMoment(const machine::Machine& machine) const;

  void ShowPointer(bool shown);

 private:
  void MakePointer();

  Layout layout_;
  int pointerScale_ = 0;

  // The frame the canvas shows, and the next one; the next one's pixels too, which like the frames
  // are written before they are read, and so not cleared when made.
  ChangedFrame frame_;
  std::unique_ptr<uint8_t[]> rgba_{new uint8_t[machine::kScreenWidth * machine::kScreenHeight * 4]};
  // A page cannot learn its display's refresh rate without running script at every frame, and
  // presenting at most 60 times a second keeps well within any display's frames.
  FramePacing pacing_{std::chrono::nanoseconds(1'000'000'000 / 60)};
};

}  // namespace host::web
