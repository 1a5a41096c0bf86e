// The arrow's rows of characters, scaled into pixels.
#include "host/pointer_image.h"

#include <cstddef>

#include "machine/pointer_shape.h"

namespace host {

Picture PointerImage(int scale) {
  const int size = machine::kPointerSize * scale;
  Picture image{
      .width = size, .height = size, .rgba = std::vector<uint8_t>(size_t{4} * size * size)};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const char c = machine::kDefaultPointer[y / scale][x / scale];
      uint8_t* pixel = image.rgba.data() + (static_cast<size_t>(y) * size + x) * 4;
      const uint8_t level = c == 'o' ? 255 : 0;
      pixel[0] = level;
      pixel[1] = level;
      pixel[2] = level;
      pixel[3] = c == '.' ? 0 : 255;
    }
  }
  return image;
}

}  // namespace host
