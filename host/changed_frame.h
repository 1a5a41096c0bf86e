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

class ChangedFrame {
 public:
  // Composes the machine's frame as the next one. The rectangle in which it differs from the frame
  // shown: the whole screen with `whole` or while the window's pixels are not known, nothing when
  // the two are alike.
  ScreenRect Compose(const machine::Graphics& graphics, const machine::TextLayer& text,
                     bool whole = false);
  // The frame last composed, as palette indices.
  const uint8_t* Next() const { return next_.get(); }
  // The frame the window shows, while that is known; nullptr while it is not.
  const uint8_t* Before() const { return known_ ? shown_.get() : nullptr; }
  bool Known() const { return known_; }

  // The frame last composed was drawn in the window: whole, or (not `complete`) only partly, and
  // then nothing the window shows is known.
  void Drawn(bool complete) {
    if (complete) {
      shown_.swap(next_);
    }
    known_ = complete;
  }

 private:
  // Each written whole before it is first read, so not cleared when made: on the page, clearing
  // the frames took milliseconds before the first one.
  std::unique_ptr<uint8_t[]> shown_{new uint8_t[machine::kScreenWidth * machine::kScreenHeight]};
  std::unique_ptr<uint8_t[]> next_{new uint8_t[machine::kScreenWidth * machine::kScreenHeight]};
  bool known_ = false;
};

}  // namespace host
