// What the machine's unit tests share: Shift JIS samples and a count of the pixels of a colour.
#pragma once

#include <algorithm>
#include <cstdint>

#include "machine/graphics.h"

namespace machine_fixture {

constexpr int kAllPixels = machine::kScreenWidth * machine::kScreenHeight;

// Shift JIS for the circled digits 1 and 2 and the full-width space.
constexpr const char* kCircled1 = "\x87\x40";
constexpr const char* kCircled2 = "\x87\x41";
constexpr const char* kWideSpace = "\x81\x40";
// A byte that opens a double-byte character, for texts where no valid second byte follows it.
constexpr const char* kLeadByte = "\x87";

inline int CountOf(const machine::Graphics& g, uint8_t colour) {
  return static_cast<int>(std::count(g.Data(), g.Data() + kAllPixels, colour));
}

}  // namespace machine_fixture
