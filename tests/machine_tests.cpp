// The emulated machine on its own: drawing, the text layer, the composed frame, the key buffer,
// the interrupt call, the console's character conversion and the picture writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "hosts/memory_host.h"
#include "hosts/picture.h"
#include "machine/font.h"
#include "machine/machine.h"
#include "machine/services.h"

namespace {

using platform::CellKind;
using platform::Graphics;
using platform::kScreenHeight;
using platform::kScreenWidth;
using platform::TextLayer;

using Pixel = std::pair<int, int>;

constexpr int kAllPixels = kScreenWidth * kScreenHeight;

// Shift JIS for the circled digits 1 and 2 and the full-width space.
constexpr const char* kCircled1 = "\x87\x40";
constexpr const char* kCircled2 = "\x87\x41";
constexpr const char* kWideSpace = "\x81\x40";
// A byte that opens a double-byte character, for texts where no valid second byte follows it.
constexpr const char* kLeadByte = "\x87";

std::vector<Pixel> PixelsOf(const Graphics& g, uint8_t colour) {
  std::vector<Pixel> found;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (g.At(x, y) == colour) {
        found.emplace_back(x, y);
      }
    }
  }
  return found;
}

int CountOf(const Graphics& g, uint8_t colour) {
  return static_cast<int>(std::count(g.Data(), g.Data() + kAllPixels, colour));
}

// A drawn line, or the part of it on screen: one pixel per step along the longer axis, each within
// half a pixel of the true line across it, and each touching the next.
void ExpectTracesLine(const std::vector<Pixel>& pixels, int x1, int y1, int x2, int y2) {
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const int major1 = xMajor ? x1 : y1;
  const int major2 = xMajor ? x2 : y2;
  const int minor1 = xMajor ? y1 : x1;
  const int minor2 = xMajor ? y2 : x2;
  std::map<int, int> minorAt;
  for (const auto& [x, y] : pixels) {
    const int major = xMajor ? x : y;
    const int minor = xMajor ? y : x;
    EXPECT_TRUE(minorAt.emplace(major, minor).second) << "two pixels at " << x << "," << y;
    EXPECT_GE(major, std::min(major1, major2)) << x << "," << y;
    EXPECT_LE(major, std::max(major1, major2)) << x << "," << y;
    const double ideal = major1 == major2 ? minor1
                                          : minor1 + static_cast<double>(major - major1) *
                                                         (minor2 - minor1) / (major2 - major1);
    EXPECT_LE(std::abs(minor - ideal), 0.5 + 1e-9) << "off the line at " << x << "," << y;
  }
  for (auto it = minorAt.begin(); it != minorAt.end() && std::next(it) != minorAt.end(); ++it) {
    const auto next = std::next(it);
    EXPECT_EQ(next->first, it->first + 1) << "gap after " << it->first;
    EXPECT_LE(std::abs(next->second - it->second), 1) << "jump after " << it->first;
  }
}

// --- Lines

struct Line {
  const char* what;
  int x1, y1, x2, y2;
};

std::ostream& operator<<(std::ostream& os, const Line& c) {
  return os << c.what;
}

class LineOctantTest : public testing::TestWithParam<Line> {
 protected:
  Graphics g;
};

TEST_P(LineOctantTest, CoversBothEndsAndOnePixelPerStepConnected) {
  const Line& l = GetParam();
  g.DrawLine(l.x1, l.y1, l.x2, l.y2, 9);

  EXPECT_EQ(g.At(l.x1, l.y1), 9) << "start";
  EXPECT_EQ(g.At(l.x2, l.y2), 9) << "end";
  const std::vector<Pixel> drawn = PixelsOf(g, 9);
  EXPECT_EQ(static_cast<int>(drawn.size()),
            std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)) + 1);
  ExpectTracesLine(drawn, l.x1, l.y1, l.x2, l.y2);
}

// From the centre into each of the eight octants, along the axes and diagonals, and a point.
INSTANTIATE_TEST_SUITE_P(
    Graphics, LineOctantTest,
    testing::Values(
        Line{"east_south_east", 320, 200, 400, 230}, Line{"south_south_east", 320, 200, 340, 290},
        Line{"south_south_west", 320, 200, 300, 290}, Line{"west_south_west", 320, 200, 240, 230},
        Line{"west_north_west", 320, 200, 240, 170}, Line{"north_north_west", 320, 200, 300, 110},
        Line{"north_north_east", 320, 200, 340, 110}, Line{"east_north_east", 320, 200, 400, 170},
        Line{"east", 320, 200, 500, 200}, Line{"north", 320, 200, 320, 20},
        Line{"diagonal_south_west", 320, 200, 200, 320},
        Line{"one_step_north_east", 320, 200, 321, 199}, Line{"point", 320, 200, 320, 200},
        Line{"corner_to_corner", 0, 0, 639, 399},
        Line{"corner_to_corner_reversed", 639, 0, 0, 399}),
    [](const testing::TestParamInfo<Line>& info) { return std::string(info.param.what); });

struct ClippedLine {
  const char* what;
  int x1, y1, x2, y2;
  int visible;
};

std::ostream& operator<<(std::ostream& os, const ClippedLine& c) {
  return os << c.what;
}

class LineClipTest : public testing::TestWithParam<ClippedLine> {
 protected:
  Graphics g;
};

TEST_P(LineClipTest, DrawsOnlyTheOnScreenPartOfTheTrueLine) {
  const ClippedLine& l = GetParam();
  g.DrawLine(l.x1, l.y1, l.x2, l.y2, 9);

  const std::vector<Pixel> drawn = PixelsOf(g, 9);
  EXPECT_EQ(static_cast<int>(drawn.size()), l.visible);
  ExpectTracesLine(drawn, l.x1, l.y1, l.x2, l.y2);
  if (l.visible == 0) {
    EXPECT_EQ(g.Version(), 0U);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, LineClipTest,
    testing::Values(ClippedLine{"diagonal_through_the_screen", -32767, -32767, 32767, 32767, 400},
                    ClippedLine{"anti_diagonal_touching_the_origin", -32767, 32767, 32767, -32767,
                                1},
                    ClippedLine{"row_across_the_screen", -32767, 200, 32767, 200, 640},
                    ClippedLine{"column_across_the_screen", 100, 32767, 100, -32767, 400},
                    ClippedLine{"shallow_line_in_from_far_left", -32767, 0, 32767, 399, 640},
                    ClippedLine{"steep_line_out_at_the_bottom", 300, 100, 500, 1100, 300},
                    ClippedLine{"entering_from_the_left", -300, 100, 900, 300, 640},
                    ClippedLine{"wholly_above", -32767, -5, 32767, -5, 0},
                    ClippedLine{"wholly_right", 700, 0, 32767, 399, 0},
                    ClippedLine{"wholly_below_left", -1, 400, -32767, 32767, 0}),
    [](const testing::TestParamInfo<ClippedLine>& info) { return std::string(info.param.what); });

// --- Boxes

class BoxTest : public testing::Test {
 protected:
  Graphics g;
};

TEST_F(BoxTest, OutlineHasItsCornersAndEdgesAndLeavesTheInsideAlone) {
  // Given corners named in either order,
  for (const auto& [x1, y1, x2, y2] : {std::array{100, 50, 200, 150}, std::array{200, 150, 100, 50},
                                       std::array{100, 150, 200, 50}}) {
    Graphics box;
    box.DrawBox(x1, y1, x2, y2, 6);

    for (const Pixel& corner : {Pixel{100, 50}, Pixel{200, 50}, Pixel{100, 150}, Pixel{200, 150}}) {
      EXPECT_EQ(box.At(corner.first, corner.second), 6) << corner.first << "," << corner.second;
    }
    EXPECT_EQ(box.At(150, 50), 6);
    EXPECT_EQ(box.At(150, 150), 6);
    EXPECT_EQ(box.At(100, 100), 6);
    EXPECT_EQ(box.At(200, 100), 6);
    EXPECT_EQ(box.At(150, 100), 0) << "inside";
    EXPECT_EQ(box.At(101, 51), 0) << "just inside the corner";
    EXPECT_EQ(box.At(99, 50), 0) << "just outside the corner";
    EXPECT_EQ(box.At(200, 151), 0) << "just outside the corner";
    EXPECT_EQ(CountOf(box, 6), 2 * 101 + 2 * 99);
  }
}

TEST_F(BoxTest, OutlinePartlyOffScreenKeepsItsVisibleSides) {
  g.DrawBox(-10, -10, 50, 50, 6);

  // Only the right and bottom sides are on screen, sharing one corner.
  EXPECT_EQ(g.At(50, 0), 6);
  EXPECT_EQ(g.At(0, 50), 6);
  EXPECT_EQ(g.At(50, 50), 6);
  EXPECT_EQ(g.At(0, 0), 0);
  EXPECT_EQ(CountOf(g, 6), 51 + 51 - 1);
}

struct Rect {
  int left, top, right, bottom;
};

struct FilledBox {
  const char* what;
  int x1, y1, x2, y2;
  bool empty;
  Rect covered;
};

std::ostream& operator<<(std::ostream& os, const FilledBox& c) {
  return os << c.what;
}

class FillBoxTest : public testing::TestWithParam<FilledBox> {
 protected:
  Graphics g;
};

TEST_P(FillBoxTest, FillsExactlyTheVisiblePartIncludingItsOutline) {
  const FilledBox& b = GetParam();
  g.FillBox(b.x1, b.y1, b.x2, b.y2, 11);

  if (b.empty) {
    EXPECT_EQ(CountOf(g, 11), 0);
    EXPECT_EQ(g.Version(), 0U);
    return;
  }
  const Rect& r = b.covered;
  int inside = 0;
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      inside += g.At(x, y) == 11 ? 1 : 0;
    }
  }
  const int area = (r.right - r.left + 1) * (r.bottom - r.top + 1);
  EXPECT_EQ(inside, area) << "holes in the box";
  EXPECT_EQ(CountOf(g, 11), area) << "spilled outside the box";
}

INSTANTIATE_TEST_SUITE_P(
    Graphics, FillBoxTest,
    testing::Values(
        FilledBox{"on_screen", 100, 50, 200, 150, false, {100, 50, 200, 150}},
        FilledBox{"corners_swapped", 200, 150, 100, 50, false, {100, 50, 200, 150}},
        FilledBox{"single_pixel", 5, 5, 5, 5, false, {5, 5, 5, 5}},
        FilledBox{"over_the_left_edge", -20, 10, 5, 20, false, {0, 10, 5, 20}},
        FilledBox{"over_the_right_edge", 630, 10, 700, 20, false, {630, 10, 639, 20}},
        FilledBox{"over_the_top_edge", 10, -30, 20, 3, false, {10, 0, 20, 3}},
        FilledBox{"over_the_bottom_edge", 10, 390, 20, 32767, false, {10, 390, 20, 399}},
        FilledBox{"over_all_four_edges", -32767, -32767, 32767, 32767, false, {0, 0, 639, 399}},
        FilledBox{"wholly_off_to_the_upper_left", -50, -50, -1, -1, true, {}},
        FilledBox{"wholly_off_to_the_lower_right", 640, 400, 32767, 32767, true, {}}),
    [](const testing::TestParamInfo<FilledBox>& info) { return std::string(info.param.what); });

// --- Flood fill

class FloodFillTest : public testing::Test {
 protected:
  Graphics g;
};

TEST_F(FloodFillTest, ClosedOutlineKeepsTheOutsideAndPaintsEverythingInside) {
  // Given a closed outline with a stray colour inside and outside it,
  g.DrawBox(100, 100, 200, 200, 5);
  g.SetPixel(150, 150, 3);
  g.SetPixel(50, 50, 3);

  g.FloodFill(150, 150, 5);

  // then only the border colour bounded the fill.
  EXPECT_EQ(g.At(150, 150), 5);
  EXPECT_EQ(g.At(50, 50), 3);
  EXPECT_EQ(CountOf(g, 5), 101 * 101);
  EXPECT_EQ(CountOf(g, 3), 1);
  EXPECT_EQ(CountOf(g, 0), kAllPixels - 101 * 101 - 1);
}

TEST_F(FloodFillTest, GapInTheOutlineLeaksToTheWholeScreen) {
  g.DrawBox(100, 100, 200, 200, 5);
  g.SetPixel(200, 150, 0);
  g.SetPixel(50, 50, 3);

  g.FloodFill(150, 150, 5);

  EXPECT_EQ(CountOf(g, 5), kAllPixels);
}

TEST_F(FloodFillTest, DiagonalOutlineHoldsBecauseTheFillMovesOnlyAcrossEdges) {
  // Given a diamond whose sides are 45-degree lines, touching only at pixel corners,
  g.DrawLine(320, 100, 420, 200, 5);
  g.DrawLine(420, 200, 320, 300, 5);
  g.DrawLine(320, 300, 220, 200, 5);
  g.DrawLine(220, 200, 320, 100, 5);

  g.FloodFill(320, 200, 5);

  int wrong = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inDiamond = std::abs(x - 320) + std::abs(y - 200) <= 100;
      wrong += (g.At(x, y) == 5) != inDiamond ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(FloodFillTest, FillsTheWholeClearedScreenFromAnyPoint) {
  for (const Pixel& seed : {Pixel{0, 0}, Pixel{639, 399}, Pixel{320, 200}, Pixel{639, 0}}) {
    Graphics screen;
    screen.FloodFill(seed.first, seed.second, 7);
    EXPECT_EQ(CountOf(screen, 7), kAllPixels) << seed.first << "," << seed.second;
  }
}

TEST_F(FloodFillTest, CheckerboardFillsOnlyTheSeedPixel) {
  // Given border pixels on every other diagonal, each open pixel touches others only at corners.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if ((x + y) % 2 == 1) {
        g.SetPixel(x, y, 5);
      }
    }
  }

  g.FloodFill(321, 201, 5);

  EXPECT_EQ(CountOf(g, 5), kAllPixels / 2 + 1);
  EXPECT_EQ(g.At(320, 200), 0);
  EXPECT_EQ(g.At(322, 202), 0);
}

TEST_F(FloodFillTest, SerpentineOneColumnWideIsFilledToItsFarEnd) {
  // Given walls in every odd column, open alternately at the top and at the bottom, the open pixels
  // form a single corridor some 128000 pixels long: deep enough to break a recursive fill.
  for (int x = 1; x < kScreenWidth; x += 2) {
    const int gap = (x / 2) % 2 == 0 ? 0 : kScreenHeight - 1;
    for (int y = 0; y < kScreenHeight; ++y) {
      if (y != gap) {
        g.SetPixel(x, y, 5);
      }
    }
  }

  g.FloodFill(0, 399, 5);

  EXPECT_EQ(CountOf(g, 5), kAllPixels);
}

// Four-neighbour breadth-first search: the region FloodFill must paint, found the slow way.
std::vector<uint8_t> ReferenceFill(std::vector<uint8_t> pixels, int x, int y, uint8_t colour) {
  auto at = [&](int px, int py) -> uint8_t& { return pixels[py * kScreenWidth + px]; };
  std::deque<Pixel> queue{{x, y}};
  at(x, y) = colour;
  while (!queue.empty()) {
    const auto [px, py] = queue.front();
    queue.pop_front();
    for (const auto& [nx, ny] :
         {Pixel{px - 1, py}, Pixel{px + 1, py}, Pixel{px, py - 1}, Pixel{px, py + 1}}) {
      if (nx >= 0 && nx < kScreenWidth && ny >= 0 && ny < kScreenHeight && at(nx, ny) != colour) {
        at(nx, ny) = colour;
        queue.emplace_back(nx, ny);
      }
    }
  }
  return pixels;
}

TEST_F(FloodFillTest, RandomMazeMatchesAFourNeighbourSearch) {
  // Given a random field of border pixels and other colours with ragged open regions,
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> pick(0, 99);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int r = pick(random);
      g.SetPixel(x, y, r < 35 ? 5 : r < 70 ? 0 : r < 85 ? 3 : 9);
    }
  }
  const std::array seeds{Pixel{320, 200}, Pixel{5, 7}, Pixel{600, 390}, Pixel{100, 300}};
  for (const auto& [x, y] : seeds) {
    g.SetPixel(x, y, 0);
  }
  std::vector<uint8_t> expected(g.Data(), g.Data() + kAllPixels);

  // when several regions are filled one after another,
  for (const auto& [x, y] : seeds) {
    g.FloodFill(x, y, 5);
    expected = ReferenceFill(std::move(expected), x, y, 5);

    // then each time exactly the reachable pixels took the colour.
    const std::vector<uint8_t> actual(g.Data(), g.Data() + kAllPixels);
    const auto wrong = std::mismatch(actual.begin(), actual.end(), expected.begin()).first;
    const auto at = wrong - actual.begin();
    EXPECT_TRUE(wrong == actual.end()) << "filled from " << x << "," << y << ", first wrong pixel "
                                       << at % kScreenWidth << "," << at / kScreenWidth;
  }
}

TEST_F(FloodFillTest, SeedOffScreenOrOnTheBorderColourChangesNothing) {
  g.DrawBox(100, 100, 200, 200, 5);
  g.SetPixel(0, 0, 3);
  const uint64_t before = g.Version();

  for (const Pixel& seed :
       {Pixel{-1, 0}, Pixel{640, 0}, Pixel{0, -1}, Pixel{0, 400}, Pixel{-32767, 32767},
        Pixel{32767, -32767}, Pixel{100, 100}, Pixel{200, 150}}) {
    g.FloodFill(seed.first, seed.second, 5);
    EXPECT_EQ(g.Version(), before) << seed.first << "," << seed.second;
  }
  EXPECT_EQ(CountOf(g, 5), 2 * 101 + 2 * 99);
}

// --- The text layer

// One letter per cell: '.' a single-byte cell, 'L' and 'T' the halves of a double-byte character.
std::string Kinds(const TextLayer& t, int row, int column, int count) {
  std::string kinds;
  for (int c = column; c < column + count; ++c) {
    switch (t.At(row, c).kind) {
      case CellKind::kSingle:
        kinds += '.';
        break;
      case CellKind::kLead:
        kinds += 'L';
        break;
      case CellKind::kTrail:
        kinds += 'T';
        break;
    }
  }
  return kinds;
}

struct Overwrite {
  const char* what;
  int firstColumn;
  std::string first;
  int secondColumn;
  std::string second;
  // Columns 8 to 13 of row 1 afterwards.
  std::string text;
  std::string kinds;
};

std::ostream& operator<<(std::ostream& os, const Overwrite& c) {
  return os << c.what;
}

class OverwriteTest : public testing::TestWithParam<Overwrite> {
 protected:
  TextLayer t;
};

TEST_P(OverwriteTest, LeavesNoHalfCharacterBehind) {
  const Overwrite& o = GetParam();
  t.Write(1, o.firstColumn, o.first);
  t.Write(1, o.secondColumn, o.second);

  EXPECT_EQ(t.Read(1, 8, 6), o.text);
  EXPECT_EQ(Kinds(t, 1, 8, 6), o.kinds);
}

INSTANTIATE_TEST_SUITE_P(
    TextLayer, OverwriteTest,
    testing::Values(
        Overwrite{"single_byte_on_the_trail_half", 10, kCircled1, 11, "A", "   A  ", "......"},
        Overwrite{"single_byte_on_the_lead_half", 10, kCircled1, 10, "A", "  A   ", "......"},
        Overwrite{"double_byte_on_the_lead_half_from_the_left", 10, kCircled1, 9, kCircled2,
                  std::string(" ") + kCircled2 + "   ", ".LT..."},
        Overwrite{"double_byte_on_the_trail_half_from_the_right", 8, kCircled1, 9, kCircled2,
                  std::string(" ") + kCircled2 + "   ", ".LT..."},
        Overwrite{"double_byte_exactly_over_another", 10, kCircled1, 10, kCircled2,
                  std::string("  ") + kCircled2 + "  ", "..LT.."},
        Overwrite{"double_byte_straddling_two", 9, std::string(kCircled1) + kCircled1, 10,
                  kCircled2, std::string("  ") + kCircled2 + "  ", "..LT.."},
        Overwrite{"lead_byte_without_a_trail_is_one_cell", 8, "ABCDEF", 10,
                  std::string(kLeadByte) + "1", std::string("AB") + kLeadByte + "1EF", "......"}),
    [](const testing::TestParamInfo<Overwrite>& info) { return std::string(info.param.what); });

TEST(TextLayer, EitherHalfOfADoubleByteCharacterReadsAsTheWholeCharacter) {
  TextLayer t;
  t.Write(3, 10, kCircled1);

  EXPECT_EQ(t.CharacterAt(3, 10), kCircled1);
  EXPECT_EQ(t.CharacterAt(3, 11), kCircled1);
  EXPECT_EQ(t.CharacterAt(3, 12), " ");
  // A range that cuts a character in half leaves that character out.
  EXPECT_EQ(t.Read(3, 9, 2), " ");
  EXPECT_EQ(t.Read(3, 11, 2), " ");
}

TEST(TextLayer, WriteMovesTheCursorToColumnOneOfTheNextRow) {
  TextLayer t;
  for (const auto& [row, column, text] :
       {std::tuple{5, 30, "abc"}, std::tuple{1, 1, ""}, std::tuple{12, 78, "clipped text"},
        std::tuple{7, 40, kCircled1}}) {
    t.Write(row, column, text);
    EXPECT_EQ(t.CursorRow(), row + 1) << text;
    EXPECT_EQ(t.CursorColumn(), 1) << text;
  }
}

struct EdgeWrite {
  const char* what;
  int column;
  std::string text;
  int readColumn;
  std::string expected;
};

std::ostream& operator<<(std::ostream& os, const EdgeWrite& c) {
  return os << c.what;
}

class EdgeWriteTest : public testing::TestWithParam<EdgeWrite> {
 protected:
  TextLayer t;
};

TEST_P(EdgeWriteTest, KeepsOnlyWholeCharactersInsideTheRow) {
  const EdgeWrite& w = GetParam();
  t.Write(2, w.column, w.text);

  EXPECT_EQ(t.Read(2, w.readColumn, 4), w.expected);
  EXPECT_EQ(t.Read(1, 1, 80), std::string(80, ' ')) << "spilled into the row above";
  EXPECT_EQ(t.Read(3, 1, 80), std::string(80, ' ')) << "spilled into the row below";
}

INSTANTIATE_TEST_SUITE_P(
    TextLayer, EdgeWriteTest,
    testing::Values(
        EdgeWrite{"single_bytes_past_column_80", 79, "ABCD", 77, "  AB"},
        EdgeWrite{"double_byte_at_column_80", 80, kCircled1, 77, "    "},
        EdgeWrite{"double_byte_ending_at_column_80", 79, kCircled1, 77,
                  std::string("  ") + kCircled1},
        EdgeWrite{"double_byte_after_column_80", 78, std::string("A") + kCircled1 + "B", 77,
                  std::string(" A") + kCircled1},
        EdgeWrite{"double_byte_cut_by_the_edge", 79, std::string("A") + kCircled1, 77, "  A "},
        EdgeWrite{"single_bytes_before_column_1", -1, "ABCD", 1, "CD  "},
        EdgeWrite{"double_byte_before_column_1", 0, std::string(kCircled1) + "A", 1, " A  "}),
    [](const testing::TestParamInfo<EdgeWrite>& info) { return std::string(info.param.what); });

TEST(TextLayer, RowsOffTheLayerAreIgnored) {
  TextLayer t;
  for (int row : {0, -3, 26, 32767}) {
    t.Write(row, 1, "ABC");
  }
  EXPECT_EQ(t.Version(), 0U);
}

// --- The composed frame

class ComposeTest : public testing::Test {
 protected:
  ComposeTest() : frame(kAllPixels) {
    // A pattern in which every cell differs from its neighbours, so anything stamped shows.
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        g.SetPixel(x, y, static_cast<uint8_t>((x ^ y) & 15));
      }
    }
  }

  void Compose() { platform::ComposeFrame(g, t, frame.data()); }

  uint8_t Frame(int x, int y) const { return frame[y * kScreenWidth + x]; }

  // The cell block at (row, column), `width` cells wide, shows `glyph` in `index` over the
  // graphics; a null glyph shows the graphics alone.
  void ExpectCell(int row, int column, const uint8_t* glyph, int width, uint8_t index) const {
    const int x0 = (column - 1) * platform::kCellWidth;
    const int y0 = (row - 1) * platform::kCellHeight;
    int mismatches = 0;
    for (int gy = 0; gy < platform::kCellHeight; ++gy) {
      for (int gx = 0; gx < width * platform::kCellWidth; ++gx) {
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

  Graphics g;
  TextLayer t;
  std::vector<uint8_t> frame;
};

TEST_F(ComposeTest, OnlyGlyphPixelsCoverTheGraphics) {
  const uint8_t* glyph = platform::SingleByteGlyph('A');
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
  const uint8_t* glyph = platform::SingleByteGlyph('#');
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
  const uint8_t* glyph = platform::DoubleByteGlyph(0x87, 0x40);
  ASSERT_NE(glyph, nullptr);
  ASSERT_GT(Ink(glyph, 32), 0);
  t.SetColour(2);
  t.Write(10, 40, kCircled1);

  Compose();

  ExpectCell(10, 40, glyph, 2, 18);
  EXPECT_EQ(ChangedPixels(), Ink(glyph, 32));
}

TEST_F(ComposeTest, SpacesOfEitherWidthAndBrokenPairsShowTheGraphics) {
  ASSERT_NE(platform::DoubleByteGlyph(0x81, 0x40), nullptr);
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

  const uint8_t* glyph = platform::SingleByteGlyph('W');
  ExpectCell(25, 80, glyph, 1, 23);
  EXPECT_EQ(ChangedPixels(), Ink(glyph, 16));
}

// --- Keys and the services bound to a machine

TEST(KeyBuffer, HoldsSixteenKeysInOrderAndDropsTheRest) {
  platform::KeyBuffer keys;
  for (int i = 0; i <= 16; ++i) {
    keys.Push("k" + std::to_string(i));
  }

  EXPECT_EQ(keys.Size(), 16U);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(keys.Take(), "k" + std::to_string(i));
  }
  EXPECT_EQ(keys.Take(), "") << "the 17th key should have been dropped";
}

TEST(KeyBuffer, TakingAKeyMakesRoomForOneMore) {
  platform::KeyBuffer keys;
  for (int i = 0; i < 16; ++i) {
    keys.Push("k" + std::to_string(i));
  }
  ASSERT_EQ(keys.Take(), "k0");

  keys.Push("late");
  keys.Push("too late");

  EXPECT_EQ(keys.Size(), 16U);
  std::string last;
  while (keys.Size() > 0) {
    last = keys.Take();
  }
  EXPECT_EQ(last, "late");
}

// A memory host that refuses to be pumped for keys again and again: a PollKey that waited for a
// key would loop here, and fails instead of hanging.
class NoWaitHost : public platform::MemoryHost {
 public:
  void Pump(platform::Machine& machine, platform::PollKind kind) override {
    if (kind == platform::PollKind::kKeyboard && keyPolls >= 100) {
      throw std::runtime_error("PollKey kept polling");
    }
    MemoryHost::Pump(machine, kind);
  }
};

class ServicesTest : public testing::Test {
 protected:
  void SetUp() override { platform::BindMachine(&m); }
  void TearDown() override { platform::BindMachine(nullptr); }

  NoWaitHost host;
  platform::Machine m{host};
};

TEST_F(ServicesTest, PollKeyAnswersAtOnceWhenNoKeyIsWaiting) {
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(host.keyPolls, 1);
  EXPECT_FALSE(m.Recorded().gotInput);
}

TEST_F(ServicesTest, PollKeyReturnsEachKeyOnceInOrder) {
  m.keys.Push("a");
  m.keys.Push("\r");
  host.keys.emplace(0, "z");

  EXPECT_EQ(PollKey(), "a");
  EXPECT_TRUE(m.Recorded().gotInput);
  EXPECT_EQ(PollKey(), "\r");
  EXPECT_EQ(PollKey(), "z");
  EXPECT_EQ(PollKey(), "");
}

TEST_F(ServicesTest, ClearScreenBlanksBothLayersAndHomesTheCursor) {
  FillBox(0, 0, 639, 399, 12);
  WriteText(10, 10, std::string("Hello") + kCircled1);

  ClearScreen();

  EXPECT_EQ(CountOf(m.graphics, 0), kAllPixels);
  for (int row = 1; row <= platform::kTextRows; ++row) {
    EXPECT_EQ(m.text.Read(row, 1, 80), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(m.text.CursorRow(), 1);
  EXPECT_EQ(m.text.CursorColumn(), 1);
}

TEST_F(ServicesTest, WriteTextWritesAndMovesTheCursor) {
  WriteText(4, 20, "SCORE");

  EXPECT_EQ(m.text.Read(4, 20, 5), "SCORE");
  EXPECT_EQ(m.text.CursorRow(), 5);
  EXPECT_EQ(m.text.CursorColumn(), 1);
}

TEST_F(ServicesTest, LineWithoutAColourTakesTheTextColour) {
  SetTextColour(4);
  DrawLine(10, 10, 20, 10);
  SetTextColour(13);  // only three bits of a text colour exist
  DrawLine(10, 20, 20, 20);

  EXPECT_EQ(m.graphics.At(15, 10), 4);
  EXPECT_EQ(m.graphics.At(15, 20), 5);
}

TEST_F(ServicesTest, GraphicsColourNumbersWrapToSixteen) {
  DrawLine(0, 0, 5, 0, 17);
  SetPixel(0, 5, -1);
  DrawBox(0, 10, 5, 15, 35);
  FillBox(20, 20, 25, 25, 7);
  FillBox(20, 20, 25, 25, 16);
  DrawBox(100, 100, 120, 120, 2);
  FloodFill(110, 110, 18);

  EXPECT_EQ(m.graphics.At(3, 0), 1);
  EXPECT_EQ(m.graphics.At(0, 5), 15);
  EXPECT_EQ(m.graphics.At(0, 12), 3);
  EXPECT_EQ(m.graphics.At(22, 22), 0);
  // Filled in colour 2, the fill stops at the colour-2 outline.
  EXPECT_EQ(m.graphics.At(110, 110), 2);
  EXPECT_EQ(m.graphics.At(50, 50), 0);
}

// --- The interrupt call

std::array<int16_t, 8> Words(const RegisterRecord& r) {
  return {r.ax, r.bx, r.cx, r.dx, r.bp, r.si, r.di, r.flags};
}

class InterruptTest : public testing::Test {
 protected:
  static RegisterRecord Filled(int16_t base) {
    return RegisterRecord{base,
                          static_cast<int16_t>(base + 1),
                          static_cast<int16_t>(base + 2),
                          static_cast<int16_t>(base + 3),
                          static_cast<int16_t>(base + 4),
                          static_cast<int16_t>(base + 5),
                          static_cast<int16_t>(base + 6),
                          0};
  }

  platform::MemoryHost host;
  platform::Machine m{host};
};

TEST_F(InterruptTest, NumberOutsideAByteIssuesNothingAndBecomesMinusOne) {
  // 0x133 would reach the mouse driver if the number were cut to its low byte.
  for (int16_t requested :
       {int16_t{-1}, int16_t{256}, int16_t{0x133}, int16_t{32767}, int16_t{-32768}}) {
    int16_t number = requested;
    RegisterRecord in = Filled(100);
    in.ax = 1;  // show the pointer, were the driver called
    RegisterRecord out = Filled(-50);

    m.CallInterrupt(number, in, out);

    EXPECT_EQ(number, -1) << requested;
    EXPECT_EQ(Words(out), Words(Filled(-50))) << requested;
  }
  EXPECT_TRUE(host.driverCalls.empty());
  EXPECT_FALSE(m.mouse.PointerVisible());
}

TEST_F(InterruptTest, VectorWithoutAHandlerReturnsTheRegistersItWasGiven) {
  for (int16_t requested : {int16_t{0}, int16_t{0x21}, int16_t{255}}) {
    int16_t number = requested;
    const RegisterRecord in = Filled(static_cast<int16_t>(1000 + requested));
    RegisterRecord out = Filled(-50);

    m.CallInterrupt(number, in, out);

    EXPECT_EQ(number, requested);
    EXPECT_EQ(Words(out), Words(in)) << requested;
  }
}

TEST_F(InterruptTest, OnlyTheEightArithmeticAndControlFlagsAreLoaded) {
  // Carry, parity, auxiliary carry, zero, sign, trap, direction and overflow.
  constexpr std::array kLoaded = {0, 2, 4, 6, 7, 8, 10, 11};
  for (int16_t vector : {int16_t{0x10}, int16_t{0x33}}) {
    for (int bit = 0; bit < 16; ++bit) {
      int16_t number = vector;
      RegisterRecord in;
      in.ax = 0x0A;  // with the driver: set the text masks, which returns nothing
      in.flags = static_cast<int16_t>(1U << bit);
      RegisterRecord out;

      m.CallInterrupt(number, in, out);

      const bool loaded = std::find(kLoaded.begin(), kLoaded.end(), bit) != kLoaded.end();
      EXPECT_EQ(out.flags, loaded ? in.flags : 0) << "vector " << vector << ", flag bit " << bit;
    }
  }
  int16_t number = 0x21;
  RegisterRecord in;
  in.flags = -1;
  RegisterRecord out;
  m.CallInterrupt(number, in, out);
  EXPECT_EQ(static_cast<uint16_t>(out.flags), 0x0DD5);
}

// --- Console text

struct Conversion {
  const char* what;
  std::string sjis;
  std::string utf8;
};

std::ostream& operator<<(std::ostream& os, const Conversion& c) {
  return os << c.what;
}

class SjisToUtf8Test : public testing::TestWithParam<Conversion> {};

TEST_P(SjisToUtf8Test, Converts) {
  EXPECT_EQ(platform::SjisToUtf8(GetParam().sjis), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Font, SjisToUtf8Test,
    testing::Values(
        Conversion{"empty", "", ""},
        Conversion{"mixed_widths", std::string("A\xB1") + kCircled1 + kWideSpace + "z",
                   "A\uFF71\u2460\u3000z"},
        Conversion{"hiragana_and_kanji", "\x82\xA0\x88\x9F", "\u3042\u4E9C"},
        Conversion{"lone_lead_byte_at_the_end", std::string("AB") + kLeadByte, "AB\uFFFD"},
        Conversion{"lead_byte_before_a_non_trail_byte", std::string(kLeadByte) + "1", "\uFFFD1"}),
    [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.what); });

// --- Pictures

class PngTest : public testing::Test {
 protected:
  void SetUp() override {
    path = testing::TempDir() + "slide_machine_tests_" + std::to_string(::getpid()) + ".png";
    g.FillBox(10, 10, 100, 100, 12);
    t.Write(1, 1, std::string("SLIDE") + kCircled1);
  }
  void TearDown() override { std::remove(path.c_str()); }

  Graphics g;
  TextLayer t;
  std::string path;
};

TEST_F(PngTest, WritesAPngOfTheScreensSize) {
  ASSERT_TRUE(platform::WritePng(platform::CaptureScreen(g, t), path));

  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 24U);
  const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  const auto word = [&](size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
  };
  EXPECT_EQ(word(16), kScreenWidth);
  EXPECT_EQ(word(20), kScreenHeight);
}

TEST_F(PngTest, UnwritablePathIsReported) {
  EXPECT_FALSE(platform::WritePng(platform::CaptureScreen(g, t), "/nonexistent-dir/screen.png"));
}

}  // namespace
