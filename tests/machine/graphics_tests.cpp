// The graphics layer: lines, boxes and the flood fill, each clipped to the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "machine/graphics.h"
#include "tests/support/machine_fixture.h"

namespace {

using machine::Graphics;
using machine::kScreenHeight;
using machine::kScreenWidth;
using machine_fixture::CountOf;
using machine_fixture::kAllPixels;

using Pixel = std::pair<int, int>;

// Scans the whole screen row by row, so the pixels come back ordered by y and then x. Callers pass
// a colour that nothing else on their screen has, so the result is just what was drawn.
std::vector<Pixel> PixelsOf(const machine::Graphics& g, uint8_t colour) {
  std::vector<Pixel> found;
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x) {
      if (g.At(x, y) == colour) {
        found.emplace_back(x, y);
      }
    }
  }
  return found;
}

// A drawn line, or the part of it on screen: one pixel per step along the longer axis, each within
// half a pixel of the true line across it, and each touching the next.
void ExpectTracesLine(const std::vector<Pixel>& pixels, int x1, int y1, int x2, int y2) {
  // On an exact diagonal both axes are equally long and x is taken as the longer one; either
  // choice would give one pixel per step.
  const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const int major1 = xMajor ? x1 : y1;
  const int major2 = xMajor ? x2 : y2;
  const int minor1 = xMajor ? y1 : x1;
  const int minor2 = xMajor ? y2 : x2;
  // Keyed by the position along the longer axis: a failed emplace exposes a second pixel at the
  // same step, and the sorted order lets the last loop compare neighbours, whatever order the
  // pixels came in.
  std::map<int, int> minorAt;
  for (const auto& [x, y] : pixels) {
    const int major = xMajor ? x : y;
    const int minor = xMajor ? y : x;
    EXPECT_TRUE(minorAt.emplace(major, minor).second) << "two pixels at " << x << "," << y;
    EXPECT_GE(major, std::min(major1, major2)) << x << "," << y;
    EXPECT_LE(major, std::max(major1, major2)) << x << "," << y;
    // The longer axis has no length only when the line is a single point, and the first branch
    // then avoids dividing zero by zero. Otherwise this interpolates between the ends: for
    // (320,200) to (400,230), x = 360 gives 200 + 40 * 30 / 80 = 215.
    const double ideal = major1 == major2 ? minor1
                                          : minor1 + static_cast<double>(major - major1) *
                                                         (minor2 - minor1) / (major2 - major1);
    // Where the true line passes midway between two pixels either one is accepted; the tiny extra
    // allowance keeps floating-point rounding from rejecting such a tie.
    EXPECT_LE(std::abs(minor - ideal), 0.5 + 1e-9) << "off the line at " << x << "," << y;
  }
  // The test against end() comes first because std::next must not be applied to the end of an
  // empty map. An empty list of pixels passes here, so callers check the number of pixels
  // themselves.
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
  machine::Graphics g;
};

// Checks the ends and the count apart from the trace, because ExpectTracesLine would also accept a
// connected line that stops short of an end.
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

// The ends may lie far off the screen; `visible` is the number of the line's pixels that fall on
// it, with 0 for a line that misses it altogether.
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
  machine::Graphics g;
};

TEST_P(LineClipTest, DrawsOnlyTheOnScreenPartOfTheTrueLine) {
  const ClippedLine& l = GetParam();
  g.DrawLine(l.x1, l.y1, l.x2, l.y2, 9);

  const std::vector<Pixel> drawn = PixelsOf(g, 9);
  EXPECT_EQ(static_cast<int>(drawn.size()), l.visible);
  // The ends passed here are the unclipped ones, so clipping that shifted the line or bent its
  // slope at the screen edge would show up as pixels off the true line.
  ExpectTracesLine(drawn, l.x1, l.y1, l.x2, l.y2);
  // A new screen has version 0, and a line that draws nothing must leave it there.
  if (l.visible == 0) {
    EXPECT_EQ(g.Version(), 0U);
  }
}

// The counts follow from the longer axis. The diagonal has x = y, so only 0 to 399 is on screen,
// which makes 400. The steep line runs down from y = 100 and leaves after 399, which makes 300,
// with x having reached only about 360. The anti-diagonal meets the screen at (0,0) alone.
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
  machine::Graphics g;
};

TEST_F(BoxTest, OutlineHasItsCornersAndEdgesAndLeavesTheInsideAlone) {
  // Given corners named in either order,
  for (const auto& [x1, y1, x2, y2] : {std::array{100, 50, 200, 150}, std::array{200, 150, 100, 50},
                                       std::array{100, 150, 200, 50}}) {
    // Each order of corners gets a fresh screen, so an outline left by an earlier pass cannot hide
    // a side missing from this one.
    machine::Graphics box;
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
    // The top and bottom rows have 101 pixels each, 100 to 200 inclusive. The two sides add 99
    // each, since their corners are already counted, for 400 in all.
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
  // The right side shows y = 0 to 50 and the bottom side x = 0 to 50, 51 pixels each; (50,50)
  // belongs to both, which leaves 101.
  EXPECT_EQ(CountOf(g, 6), 51 + 51 - 1);
}

// All four edges are inclusive, so a rectangle of zeros still covers the one pixel at (0,0).
struct Rect {
  int left, top, right, bottom;
};

struct FilledBox {
  const char* what;
  int x1, y1, x2, y2;
  // Says that nothing is visible. It needs its own flag because `covered` cannot express an empty
  // area; when this is true, `covered` is not read.
  bool empty;
  Rect covered;
};

std::ostream& operator<<(std::ostream& os, const FilledBox& c) {
  return os << c.what;
}

class FillBoxTest : public testing::TestWithParam<FilledBox> {
 protected:
  machine::Graphics g;
};

// Two counts work together: the one inside the expected rectangle finds holes, and the one over
// the whole screen, compared with the same area, finds pixels painted beyond it.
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
  // For the box over the left edge, x = -20 to 5 is cut to 0 to 5 and y stays 10 to 20, so the
  // area is 6 * 11 = 66.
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
  machine::Graphics g;
};

TEST_F(FloodFillTest, ClosedOutlineKeepsTheOutsideAndPaintsEverythingInside) {
  // Given a closed outline with a stray colour inside and outside it,
  g.DrawBox(100, 100, 200, 200, 5);
  g.SetPixel(150, 150, 3);
  g.SetPixel(50, 50, 3);

  // The last argument is both the paint and the border colour: the fill runs over every other
  // colour, including the stray 3 it starts on, and stops at 5.
  g.FloodFill(150, 150, 5);

  // then only the border colour bounded the fill.
  EXPECT_EQ(g.At(150, 150), 5);
  EXPECT_EQ(g.At(50, 50), 3);
  // The outline already has the fill's colour, so outline and inside together make a solid square
  // from 100 to 200 each way, 101 pixels on a side.
  EXPECT_EQ(CountOf(g, 5), 101 * 101);
  EXPECT_EQ(CountOf(g, 3), 1);
  EXPECT_EQ(CountOf(g, 0), kAllPixels - 101 * 101 - 1);
}

TEST_F(FloodFillTest, GapInTheOutlineLeaksToTheWholeScreen) {
  g.DrawBox(100, 100, 200, 200, 5);
  // Opens one pixel in the right side. That is enough for the fill to get out, and it then covers
  // the stray 3 as well, so the whole screen ends in one colour.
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

  // A fill that also stepped diagonally would slip between the corner-touching pixels of the sides
  // and flood the screen.
  g.FloodFill(320, 200, 5);

  int wrong = 0;
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x) {
      // The sides lie at a distance of exactly 100, counted as steps across plus steps down:
      // (370,150) gives 50 + 50 and is on the side, while (371,150) gives 101 and is outside.
      const bool inDiamond = std::abs(x - 320) + std::abs(y - 200) <= 100;
      // Counts both kinds of error, a pixel missed inside and one painted outside, and sums them
      // so that a leak gives one failure instead of thousands.
      wrong += (g.At(x, y) == 5) != inDiamond ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(FloodFillTest, FillsTheWholeClearedScreenFromAnyPoint) {
  for (const Pixel& seed : {Pixel{0, 0}, Pixel{639, 399}, Pixel{320, 200}, Pixel{639, 0}}) {
    // A new screen for each seed, since the one before is already full of colour 7 and would pass
    // without any filling.
    machine::Graphics screen;
    screen.FloodFill(seed.first, seed.second, 7);
    EXPECT_EQ(CountOf(screen, 7), kAllPixels) << seed.first << "," << seed.second;
  }
}

TEST_F(FloodFillTest, CheckerboardFillsOnlyTheSeedPixel) {
  // Given border pixels on every other diagonal, each open pixel touches others only at corners.
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x) {
      if ((x + y) % 2 == 1) {
        g.SetPixel(x, y, 5);
      }
    }
  }

  g.FloodFill(321, 201, 5);

  // Half the pixels were border already, and the seed adds one: 321 + 201 is even, so it starts on
  // an open pixel whose four neighbours are all border.
  EXPECT_EQ(CountOf(g, 5), kAllPixels / 2 + 1);
  EXPECT_EQ(g.At(320, 200), 0);
  EXPECT_EQ(g.At(322, 202), 0);
}

TEST_F(FloodFillTest, SerpentineOneColumnWideIsFilledToItsFarEnd) {
  // Given walls in every odd column, open alternately at the top and at the bottom, the open pixels
  // form a single corridor some 128000 pixels long: deep enough to break a recursive fill.
  for (int x = 1; x < machine::kScreenWidth; x += 2) {
    // Column 1 is open at the top, column 3 at the bottom, and so on by turns. The corridor
    // therefore climbs column 0, crosses at (1,0), descends column 2 and crosses at (3,399), until
    // it ends in the gap of column 639 at the bottom.
    const int gap = (x / 2) % 2 == 0 ? 0 : machine::kScreenHeight - 1;
    for (int y = 0; y < machine::kScreenHeight; ++y) {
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
  auto at = [&](int px, int py) -> uint8_t& { return pixels[py * machine::kScreenWidth + px]; };
  std::deque<Pixel> queue{{x, y}};
  // Pixels are coloured when they are queued, not when they are taken out. The colour thus doubles
  // as the visited mark, and no pixel enters the queue twice.
  at(x, y) = colour;
  while (!queue.empty()) {
    // Copies the pixel, because pop_front destroys the queue's own element and a reference to it
    // would be left dangling.
    const auto [px, py] = queue.front();
    queue.pop_front();
    for (const auto& [nx, ny] :
         {Pixel{px - 1, py}, Pixel{px + 1, py}, Pixel{px, py - 1}, Pixel{px, py + 1}}) {
      if (nx >= 0 && nx < machine::kScreenWidth && ny >= 0 && ny < machine::kScreenHeight &&
          at(nx, ny) != colour) {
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
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x) {
      const int r = pick(random);
      // About 35 in 100 pixels become border and 35 empty, with 15 each of colours 3 and 9, which
      // the fill must paint over like empty ones.
      g.SetPixel(x, y, r < 35 ? 5 : r < 70 ? 0 : r < 85 ? 3 : 9);
    }
  }
  const std::array seeds{Pixel{320, 200}, Pixel{5, 7}, Pixel{600, 390}, Pixel{100, 300}};
  for (const auto& [x, y] : seeds) {
    // Clears the starting points, since a fill begun on the border colour does nothing and would
    // test nothing.
    g.SetPixel(x, y, 0);
  }
  // Copied only after the starting points are cleared, then carried from one fill to the next, so
  // it builds up the same regions as the screen. If an earlier fill already reached a later start,
  // that pixel's neighbours are all coloured too, and both fills leave everything as it is.
  std::vector<uint8_t> expected(g.Data(), g.Data() + kAllPixels);

  // when several regions are filled one after another,
  for (const auto& [x, y] : seeds) {
    g.FloodFill(x, y, 5);
    expected = ReferenceFill(std::move(expected), x, y, 5);

    // then each time exactly the reachable pixels took the colour.
    const std::vector<uint8_t> actual(g.Data(), g.Data() + kAllPixels);
    // Yields the first differing pixel, or the end when the screens agree. Its index is turned
    // back into a place for the message: with 640 pixels to a row, 1290 is x = 10, y = 2.
    const auto wrong = std::mismatch(actual.begin(), actual.end(), expected.begin()).first;
    const auto at = wrong - actual.begin();
    EXPECT_TRUE(wrong == actual.end())
        << "filled from " << x << "," << y << ", first wrong pixel " << at % machine::kScreenWidth
        << "," << at / machine::kScreenWidth;
  }
}

TEST_F(FloodFillTest, SeedOffScreenOrOnTheBorderColourChangesNothing) {
  g.DrawBox(100, 100, 200, 200, 5);
  g.SetPixel(0, 0, 3);
  // Taken after the setup, whose own drawing may move the version, so that any later change must
  // come from the fills.
  const uint64_t before = g.Version();

  // The seeds just past each edge catch an off-by-one in the bounds check, the far ones a wild
  // index, and the last two lie on the outline itself.
  for (const Pixel& seed :
       {Pixel{-1, 0}, Pixel{640, 0}, Pixel{0, -1}, Pixel{0, 400}, Pixel{-32767, 32767},
        Pixel{32767, -32767}, Pixel{100, 100}, Pixel{200, 150}}) {
    g.FloodFill(seed.first, seed.second, 5);
    EXPECT_EQ(g.Version(), before) << seed.first << "," << seed.second;
  }
  // The outline's 400 pixels are still the only ones in that colour, so the unchanged version is
  // confirmed by the pixels themselves.
  EXPECT_EQ(CountOf(g, 5), 2 * 101 + 2 * 99);
}

}  // namespace
