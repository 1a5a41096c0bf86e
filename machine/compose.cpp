// The frame a host shows: the graphics with the glyph pixels of the text layer laid over them.
#include <cstring>

#include "machine/compose.h"

#include "machine/font.h"

namespace machine {

const std::array<uint32_t, kPaletteSize> kPaletteRgb = {
    // Graphics colours 0 to 15, the machine's default palette.
    0x000000, 0x0000AA, 0xAA0000, 0xAA00AA, 0x00AA00, 0x00AAAA, 0xAAAA00, 0xAAAAAA, 0x555555,
    0x5555FF, 0xFF5555, 0xFF55FF, 0x55FF55, 0x55FFFF, 0xFFFF55, 0xFFFFFF,
    // Text colours 0 to 7, the eight digital colours at full intensity.
    0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF};

namespace {

void Stamp(uint8_t* out, int row, int column, const uint8_t* glyph, int bytesPerRow,
           uint8_t index) {
  const int x0 = (column - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int gy = 0; gy < kCellHeight; ++gy) {
    uint8_t* line = out + (y0 + gy) * kScreenWidth + x0;
    for (int b = 0; b < bytesPerRow; ++b) {
      const uint8_t bits = glyph[gy * bytesPerRow + b];
      for (int bit = 0; bit < 8; ++bit) {
        if (bits & (0x80 >> bit)) {
          line[b * 8 + bit] = index;
        }
      }
    }
  }
}

}  // namespace

void ComposeFrame(const Graphics& graphics, const TextLayer& text, uint8_t* out) {
  std::memcpy(out, graphics.Data(), kScreenWidth * kScreenHeight);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = text.At(row, column);
      const auto index = static_cast<uint8_t>(kTextPaletteBase + (cell.colour & 7));
      if (cell.kind == CellKind::kSingle) {
        if (cell.code != ' ') {
          Stamp(out, row, column, SingleByteGlyph(cell.code), 1, index);
        }
      } else if (cell.kind == CellKind::kLead) {
        const uint8_t* glyph = DoubleByteGlyph(cell.code, text.At(row, column + 1).code);
        if (glyph != nullptr) {
          Stamp(out, row, column, glyph, 2, index);
        }
      }
    }
  }
}

bool GlyphsToCome(const TextLayer& text) {
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      const TextCell& cell = text.At(row, column);
      if (cell.kind == CellKind::kLead &&
          DoubleByteGlyphToCome(cell.code, text.At(row, column + 1).code)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace machine
