// The byte classes of Shift JIS, for whatever walks a text a character at a time.
#pragma once

#include <cstdint>

// True for the bytes that open a double-byte Shift JIS character, and for those that may close one.
constexpr bool IsLeadByte(uint8_t b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsTrailByte(uint8_t b) {
  return b >= 0x40 && b <= 0xFC && b != 0x7F;
}
