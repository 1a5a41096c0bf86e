// A changed frame, as every host presents one: compose the machine's frame, find the rectangle in
// which it differs from the frame the window shows, draw that rectangle, and keep the new frame as
// the one shown. Until a frame has been drawn whole, and after a draw that stopped partway, the
// window's pixels are not known, and the next rectangle is the whole screen.
#pragma once

#include <cstdint>
#include <memory>

#include "host/layout.h"
#include "machine/graphics.h"
#include "machine/text_layer.h"

namespace host {

// What a window, or one of the buffers it shows in turn, shows of the screen, as far as known.
class ShownFrame {
 public:
  // The rectangle in which `next` differs from what is shown: the whole screen with `whole` or
  // while that is not known, nothing when they are alike.
  ScreenRect ChangedIn(const uint8_t* next, bool whole = false) const;
  bool Known() const { return known_; }

  // What is shown is not known from now on: new pixels, or a draw begins that may stop partway.
  void Forget() { known_ = false; }
  // The draw ended, and `frame` is shown.
  void Shows(const uint8_t* frame);
  // The same for a frame of the caller's that it no longer needs, taken in exchange for this one's.
  void Takes(std::unique_ptr<uint8_t[]>& frame);

 private:
  // Written whole before it is first read, so not cleared when made: on the page, clearing the
  // frames took milliseconds before the first one.
  std::unique_ptr<uint8_t[]> frame_{new uint8_t[machine::kScreenWidth * machine::kScreenHeight]};
  bool known_ = false;
};

// The frame a window shows and the next one, composed here.
class ChangedFrame {
 public:
  // Composes the machine's frame as the next one; the rectangle to draw, as ShownFrame::ChangedIn.
  ScreenRect Compose(const machine::Graphics& graphics, const machine::TextLayer& text,
                     bool whole = false);
  // The frame last composed, as palette indices.
  const uint8_t* Next() const { return next_.get(); }
  bool Known() const { return shown_.Known(); }

  void Forget() { shown_.Forget(); }
  // The window shows the frame last composed.
  void Shown() { shown_.Takes(next_); }

 private:
  ShownFrame shown_;
  std::unique_ptr<uint8_t[]> next_{new uint8_t[machine::kScreenWidth * machine::kScreenHeight]};
};

}  // namespace host
