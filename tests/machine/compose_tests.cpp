// Compositing: the text layer's glyphs laid over the graphics in the frame a host shows.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "machine/compose.h"
#include "machine/font.h"
#include "tests/support/machine_fixture.h"

namespace {

using machine::Graphics;
using machine::kScreenHeight;
using machine::kScreenWidth;
using machine::TextLayer;
using machine_fixture::kAllPixels;
using machine_fixture::kCircled1;
using machine_fixture::kWideSpace;

class ComposeTest : public testing::Test {
 protected:
  ComposeTest() : frame(kAllPixels) {
    // A pattern in which every cell differs from its neighbours, so anything stamped shows.
    for (int y = 0; y < machine::kScreenHeight; ++y) {
      for (int x = 0; x < machine::kScreenWidth; ++x) {
        g.SetPixel(x, y, static_cast<uint8_t>((x ^ y) & 15));
      }
    }
  }

  void Compose() { machine::ComposeFrame(g, t, frame.data()); }

  uint8_t Frame(int x, int y) const { return frame[y * machine::kScreenWidth + x]; }

  // The cell block at (row, column), `width` cells wide, shows `glyph` in `index` over the
  // graphics; a null glyph shows the graphics alone.
  void ExpectCell(int row, int column, const uint8_t* glyph, int width, uint8_t index) const {
    const int x0 = (column - 1) * machine::kCellWidth;
    const int y0 = (row - 1) * machine::kCellHeight;
    int mismatches = 0;
    for (int gy = 0; gy < machine::kCellHeight; ++gy) {
      for (int gx = 0; gx < width * machine::kCellWidth; ++gx) {
        const bool ink = glyph != nullptr && (glyph[gy * width + gx / 8] & (0x80 >> (gx % 8))) != 0;
        const uint8_t expected = ink ? index : g.At(x0 + gx, y0 + gy);
        mismatches += Frame(x0 + gx, y0 + gy) != expected ? 1 : 0;
      }
    }
    EXPECT_EQ(mismatches, 0) << "cell " << row << "," << column;
  }

  int ChangedPixels() const {
    int changed = 0;
    for (int i = 0; i < kAllPixels; ++i) {
      changed += frame[i] != g.Data()[i] ? 1 : 0;
    }
    return changed;
  }

  static int Ink(const uint8_t* glyph, int bytes) {
    int ink = 0;
    for (int i = 0; i < bytes; ++i) {
      ink += std::popcount(glyph[i]);
    }
    return ink;
  }

  machine::Graphics g;
  machine::TextLayer t;
  std::vector<uint8_t> frame;
};

TEST_F(ComposeTest, OnlyGlyphPixelsCoverTheGraphics) {
  const uint8_t* glyph = machine::SingleByteGlyph('A');
  const int ink = Ink(glyph, 16);
  ASSERT_GT(ink, 0);
  ASSERT_LT(ink, 8 * 16);
  t.SetColour(7);
  t.Write(3, 5, "A");

  Compose();

  ExpectCell(3, 5, glyph, 1, 23);
  EXPECT_EQ(ChangedPixels(), ink) << "pixels outside the glyph changed";
}

TEST_F(ComposeTest, TextColourNumbersBecomeIndicesFrom16) {
  const uint8_t* glyph = machine::SingleByteGlyph('#');
  ASSERT_GT(Ink(glyph, 16), 0);
  for (int colour = 0; colour < 8; ++colour) {
    t.SetColour(static_cast<uint8_t>(colour));
    t.Write(4, 1 + colour, "#");
  }

  Compose();

  for (int colour = 0; colour < 8; ++colour) {
    ExpectCell(4, 1 + colour, glyph, 1, static_cast<uint8_t>(16 + colour));
  }
}

TEST_F(ComposeTest, DoubleByteGlyphSpansTwoCells) {
  const uint8_t* glyph = machine::DoubleByteGlyph(0x87, 0x40);
  ASSERT_NE(glyph, nullptr);
  ASSERT_GT(Ink(glyph, 32), 0);
  t.SetColour(2);
  t.Write(10, 40, kCircled1);

  Compose();

  ExpectCell(10, 40, glyph, 2, 18);
  EXPECT_EQ(ChangedPixels(), Ink(glyph, 32));
}

TEST_F(ComposeTest, SpacesOfEitherWidthAndBrokenPairsShowTheGraphics) {
  ASSERT_NE(machine::DoubleByteGlyph(0x81, 0x40), nullptr);
  t.Write(2, 2, " ");
  t.Write(2, 4, kWideSpace);
  t.Write(2, 10, kCircled1);
  t.Write(2, 11, " ");

  Compose();

  EXPECT_EQ(ChangedPixels(), 0);
}

TEST_F(ComposeTest, LastCellOfTheLayerIsDrawnInsideTheFrame) {
  t.Write(25, 80, "W");

  Compose();

  const uint8_t* glyph = machine::SingleByteGlyph('W');
  ExpectCell(25, 80, glyph, 1, 23);
  EXPECT_EQ(ChangedPixels(), Ink(glyph, 16));
}

}  // namespace
