// Presenting: the composed frame's changed rectangle onto a canvas of the screen's own size, which
// the page scales onto the page's device pixels as the layout says.
#include "web/video.h"

#include <algorithm>

#include "host/pixels.h"
#include "host/pointer_image.h"
#include "machine/compose.h"
#include "machine/pointer_shape.h"
#include "web/page.h"

namespace host::web {

namespace {

// Browsers refuse pointer images larger than 128 pixels; the arrow stops growing at that size.
constexpr int kMaxPointerScale = 128 / machine::kPointerSize;

}  // namespace

void Video::Resized(int width, int height, PageView view, PageFit fit) {
  layout_ = PageLayoutFor(width, height, view, fit);
  const ScreenRect& area = layout_.area;
  slide_page_place(layout_.scale, layout_.offsetX, layout_.offsetY, layout_.width, layout_.height,
                   area.x0, area.y0, area.Width(), area.Height(), layout_.Fitted() ? 1 : 0);
  MakePointer();
}

void Video::MakePointer() {
  // The arrow keeps whole pixels; on a fitted picture it takes the nearest whole scale.
  const int across = layout_.area.Width();
  const int nearest = (2 * layout_.width + across) / (2 * across);
  const int scale = std::clamp(nearest, 1, kMaxPointerScale);
  if (scale == pointerScale_) {
    return;
  }
  pointerScale_ = scale;
  const Picture image = PointerImage(scale);
  slide_page_pointer_image(image.rgba.data(), image.width);
}

void Video::ShowPointer(bool shown) {
  slide_page_show_pointer(shown ? 1 : 0);
}

void Video::Begin() {
  pacing_.Restart();
}

std::optional<Clock::time_point> Video::NextMoment(const machine::Machine& machine) const {
  return pacing_.NextMoment(machine.FrameVersion());
}

void Video::PresentIfDue(machine::Machine& machine, Clock::time_point now) {
  if (pacing_.Due(machine.FrameVersion(), now)) {
    PresentNow(machine, now);
  }
}

void Video::PresentNow(machine::Machine& machine, Clock::time_point now) {
  if (!pacing_.Pending(machine.FrameVersion())) {
    return;
  }
  // The page hands the glyphs that come after the first frame in while the program waits here,
  // and ends the wait. Input may end it sooner: it waits in the driver, as the frame does here.
  while (machine::GlyphsToCome(machine.text)) {
    slide_page_want_glyphs();
    slide_page_wait(-1.0);
  }
  pacing_.Tried(now);
  pacing_.Presented(machine.FrameVersion());
  const ScreenRect changed = frame_.Compose(machine.graphics, machine.text);
  if (changed.Empty()) {
    return;
  }
  static const PixelPalette kRgba = RgbaPalette();
  const ptrdiff_t pitch = ptrdiff_t{machine::kScreenWidth} * 4;
  ToPixels(frame_.Next(), changed, kRgba, 1,
           {rgba_.get() + changed.y0 * pitch + ptrdiff_t{changed.x0} * 4, pitch,
            changed.x1 - changed.x0, changed.y1 - changed.y0});
  slide_page_draw(rgba_.get(), changed.x0, changed.y0, changed.x1 - changed.x0,
                  changed.y1 - changed.y0);
  frame_.Drawn(true);
}

}  // namespace host::web
