// Composing the next frame and comparing it with the one shown.
#include "host/changed_frame.h"

#include "machine/compose.h"

namespace host {

ScreenRect ChangedFrame::Compose(const machine::Graphics& graphics, const machine::TextLayer& text,
                                 bool whole) {
  machine::ComposeFrame(graphics, text, next_.get());
  return whole || !known_ ? ScreenRect{} : Difference(shown_.get(), next_.get());
}

}  // namespace host
