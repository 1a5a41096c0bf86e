// Lookups into the generated font tables, and the Shift JIS to UTF-8 conversion for the console.
#include "machine/font.h"

#include <cstddef>

#include "machine/font_tables.h"

namespace machine {

namespace {

// The whole double-byte table, once a build that held only part of it has been handed it.
const uint8_t* gDoubleGlyphs = nullptr;

}  // namespace

const uint8_t* SingleByteGlyph(uint8_t code) {
  return font_tables::kSingleGlyphs[code];
}

const uint8_t* DoubleByteGlyph(uint8_t lead, uint8_t trail) {
  const int slot = DoubleByteSlot(lead, trail);
  if (slot < 0 || font_tables::kDoubleUnicode[slot] == 0) {
    return nullptr;
  }
  return gDoubleGlyphs != nullptr ? gDoubleGlyphs + ptrdiff_t{slot} * 32
                                  : font_tables::kDoubleGlyphs[slot];
}

bool DoubleByteGlyphToCome(uint8_t lead, uint8_t trail) {
  const int slot = DoubleByteSlot(lead, trail);
  return gDoubleGlyphs == nullptr && slot >= 0 && font_tables::kDoubleUnicode[slot] != 0 &&
         (font_tables::kDoubleGlyphsHeld[slot / 8] & (1 << (slot % 8))) == 0;
}

void TakeDoubleByteGlyphs(const uint8_t* table) {
  gDoubleGlyphs = table;
}

char32_t SingleByteToUnicode(uint8_t code) {
  return font_tables::kSingleUnicode[code];
}

char32_t DoubleByteToUnicode(uint8_t lead, uint8_t trail) {
  const int slot = DoubleByteSlot(lead, trail);
  return slot < 0 ? 0 : font_tables::kDoubleUnicode[slot];
}

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<uint8_t>(sjis[i]);
    char32_t c = 0;
    if (IsLeadByte(b) && i + 1 < sjis.size() && IsTrailByte(static_cast<uint8_t>(sjis[i + 1]))) {
      c = DoubleByteToUnicode(b, static_cast<uint8_t>(sjis[++i]));
    } else {
      c = SingleByteToUnicode(b);
    }
    AppendUtf8(out, c == 0 && b != 0 ? U'\uFFFD' : c);
  }
  return out;
}

}  // namespace machine
