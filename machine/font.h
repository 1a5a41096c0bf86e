// The machine's character generator: glyphs and Unicode values of every Shift JIS code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/sjis.h"

namespace machine {

// 16 rows of one byte, the leftmost pixel in bit 7.
const uint8_t* SingleByteGlyph(uint8_t code);
// 16 rows of two bytes (left byte first), or nullptr where the code holds no character.
const uint8_t* DoubleByteGlyph(uint8_t lead, uint8_t trail);

// A build may carry only some of the double-byte glyphs and be handed the whole table later: the
// page does, fetching it after its first frame. Until then a code whose glyph is yet to come is
// one a frame cannot show.
bool DoubleByteGlyphToCome(uint8_t lead, uint8_t trail);
// The whole table, kLeadCount * kTrailCount glyphs of 32 bytes in DoubleByteSlot's order. The
// caller keeps it for as long as the program runs.
void TakeDoubleByteGlyphs(const uint8_t* table);

// 0 where the code holds no character.
char32_t SingleByteToUnicode(uint8_t code);
char32_t DoubleByteToUnicode(uint8_t lead, uint8_t trail);

// For the console: the program's texts as the terminal of today reads them. Bytes that hold no
// character come out as U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// Slot of a double-byte code in the generated tables, or -1 outside the Shift JIS ranges.
constexpr int kLeadCount = 60;
constexpr int kTrailCount = 188;
constexpr int DoubleByteSlot(uint8_t lead, uint8_t trail) {
  int l = -1;
  if (lead >= 0x81 && lead <= 0x9F) {
    l = lead - 0x81;
  } else if (lead >= 0xE0 && lead <= 0xFC) {
    l = lead - 0xE0 + 31;
  }
  int t = -1;
  if (trail >= 0x40 && trail <= 0x7E) {
    t = trail - 0x40;
  } else if (trail >= 0x80 && trail <= 0xFC) {
    t = trail - 0x80 + 63;
  }
  return l < 0 || t < 0 ? -1 : l * kTrailCount + t;
}

}  // namespace machine
