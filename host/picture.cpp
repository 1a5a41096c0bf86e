// Pictures of the screen as the window shows it at scale 1, for the tests, the tools and the page.
#include "host/picture.h"

#include "host/pixels.h"

namespace host {

Picture CaptureScreen(const machine::Graphics& graphics, const machine::TextLayer& text) {
  std::vector<uint8_t> frame(machine::kScreenWidth * machine::kScreenHeight);
  machine::ComposeFrame(graphics, text, frame.data());
  Picture picture{machine::kScreenWidth, machine::kScreenHeight,
                  std::vector<uint8_t>(frame.size() * 4)};
  ToPixels(frame.data(), ScreenRect{}, RgbaPalette(), 1,
           {picture.rgba.data(), ptrdiff_t{machine::kScreenWidth} * 4, machine::kScreenWidth,
            machine::kScreenHeight});
  return picture;
}

}  // namespace host
