#include "hosts/picture.h"

namespace host {

Picture CaptureScreen(const machine::Graphics& graphics, const machine::TextLayer& text) {
  std::vector<uint8_t> frame(machine::kScreenWidth * machine::kScreenHeight);
  machine::ComposeFrame(graphics, text, frame.data());
  Picture picture{machine::kScreenWidth, machine::kScreenHeight, {}};
  picture.rgba.reserve(frame.size() * 4);
  for (uint8_t index : frame) {
    const uint32_t rgb = machine::kPaletteRgb[index];
    picture.rgba.push_back(static_cast<uint8_t>(rgb >> 16));
    picture.rgba.push_back(static_cast<uint8_t>(rgb >> 8));
    picture.rgba.push_back(static_cast<uint8_t>(rgb));
    picture.rgba.push_back(0xFF);
  }
  return picture;
}

}  // namespace host
