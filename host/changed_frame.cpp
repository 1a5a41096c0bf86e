// The frame shown, compared and kept: a copy where the caller keeps its frame, a swap where it
// hands it over.
#include "host/changed_frame.h"

#include <algorithm>

#include "machine/compose.h"

namespace host {

ScreenRect ShownFrame::ChangedIn(const uint8_t* next, bool whole) const {
  return whole || !known_ ? ScreenRect{} : Difference(frame_.get(), next);
}

void ShownFrame::Shows(const uint8_t* frame) {
  std::copy_n(frame, machine::kScreenWidth * machine::kScreenHeight, frame_.get());
  known_ = true;
}

void ShownFrame::Takes(std::unique_ptr<uint8_t[]>& frame) {
  frame_.swap(frame);
  known_ = true;
}

ScreenRect ChangedFrame::Compose(const machine::Graphics& graphics, const machine::TextLayer& text,
                                 bool whole) {
  machine::ComposeFrame(graphics, text, next_.get());
  return shown_.ChangedIn(next_.get(), whole);
}

}  // namespace host
