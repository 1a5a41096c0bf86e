// Presenting: the composed frame's changed rectangle onto a canvas of the screen's own size, which
// the page scales onto the page's device pixels as the layout says.
#include "web/video.h"

#include <algorithm>

#include "machine/compose.h"
#include "machine/pointer_shape.h"
#include "web/page.h"

namespace host::web {

namespace {

// A page cannot learn its display's refresh rate without running script at every frame, and
// presenting at most this often keeps well within any display's frames.
constexpr Clock::duration kRefresh = std::chrono::nanoseconds(1'000'000'000 / 60);
// Browsers refuse pointer images larger than 128 pixels; the arrow stops growing at that size.
constexpr int kMaxPointerScale = 128 / machine::kPointerSize;

}  // namespace

void Video::Resized(int width, int height) {
  layout_ = PageLayoutFor(width, height);
  slide_page_place(layout_.scale, layout_.offsetX, layout_.offsetY, layout_.width, layout_.height);
  MakePointer();
}

void Video::MakePointer() {
  // The arrow keeps whole pixels; on a fitted picture it takes the nearest whole scale.
  const int nearest = (2 * layout_.width + machine::kScreenWidth) / (2 * machine::kScreenWidth);
  const int scale = std::clamp(nearest, 1, kMaxPointerScale);
  if (scale == pointerScale_) {
    return;
  }
  pointerScale_ = scale;
  const int size = machine::kPointerSize * scale;
  std::vector<uint8_t> image(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const char c = machine::kDefaultPointer[y / scale][x / scale];
      uint8_t* pixel = image.data() + (static_cast<size_t>(y) * size + x) * 4;
      const uint8_t level = c == 'o' ? 255 : 0;
      pixel[0] = level;
      pixel[1] = level;
      pixel[2] = level;
      pixel[3] = c == '.' ? 0 : 255;
    }
  }
  slide_page_pointer_image(image.data(), size);
}

void Video::ShowPointer(bool shown) {
  slide_page_show_pointer(shown ? 1 : 0);
}

void Video::Begin() {
  presentedOnce_ = false;
  presentedVersion_ = 0;
}

bool Video::FramePending(const machine::Machine& machine) const {
  return !presentedOnce_ || machine.FrameVersion() != presentedVersion_;
}

std::optional<Clock::time_point> Video::NextMoment(const machine::Machine& machine) const {
  if (!FramePending(machine)) {
    return std::nullopt;
  }
  return lastPresent_ + kRefresh;
}

void Video::PresentIfDue(machine::Machine& machine, Clock::time_point now) {
  if (FramePending(machine) && (!presentedOnce_ || now - lastPresent_ >= kRefresh)) {
    PresentNow(machine, now);
  }
}

void Video::PresentNow(machine::Machine& machine, Clock::time_point now) {
  if (!FramePending(machine)) {
    return;
  }
  lastPresent_ = now;
  presentedOnce_ = true;
  presentedVersion_ = machine.FrameVersion();
  machine::ComposeFrame(machine.graphics, machine.text, composed_.data());
  const ScreenRect changed =
      canvasDrawn_ ? Difference(shown_.data(), composed_.data()) : ScreenRect{};
  if (changed.Empty()) {
    return;
  }
  for (int y = changed.y0; y < changed.y1; ++y) {
    for (int x = changed.x0; x < changed.x1; ++x) {
      const size_t at = static_cast<size_t>(y) * machine::kScreenWidth + x;
      const uint32_t rgb = machine::kPaletteRgb[composed_[at]];
      uint8_t* pixel = rgba_.data() + at * 4;
      pixel[0] = static_cast<uint8_t>(rgb >> 16);
      pixel[1] = static_cast<uint8_t>(rgb >> 8);
      pixel[2] = static_cast<uint8_t>(rgb);
      pixel[3] = 255;
    }
  }
  slide_page_draw(rgba_.data(), changed.x0, changed.y0, changed.x1 - changed.x0,
                  changed.y1 - changed.y0);
  shown_.swap(composed_);
  canvasDrawn_ = true;
}

}  // namespace host::web
