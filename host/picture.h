// Pictures of the machine's screen, for debugging, documentation and the icon.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/compose.h"
#include "machine/machine.h"

namespace host {

// 8-bit RGBA, row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

// The composed frame, as the window shows it at scale 1.
Picture CaptureScreen(const machine::Graphics& graphics, const machine::TextLayer& text);

}  // namespace host
