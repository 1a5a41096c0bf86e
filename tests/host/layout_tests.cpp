// The window's layout: the start scale on the displays people have, the largest size a window may
// take, where the screen lies in a window or a page, and the pointer's mapping both ways.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "host/layout.h"

namespace {

using host::kMaxWindowSide;
using host::StartScale;
using host::WindowSize;
using host::WithinWindowLimit;

struct Display {
  int width;
  int height;
  int scale;
};

TEST(Layout, StartScaleIsTheLargestWholeScaleInNineTenthsOfTheUsableArea) {
  const Display cases[] = {
      // Laptops and old screens: the whole window, menu bar and emblem, on the screen.
      {1366, 768, 1},
      {1280, 720, 1},
      {1024, 768, 1},
      {800, 600, 1},
      {1920, 1080, 2},
      {1920, 1200, 2},
      {2560, 1440, 3},
      {3840, 2160, 4},
      {5120, 2880, 6},
      // Nine tenths of 1423 x 889 is 1280.7 x 800.1: scale 2 just fits, a pixel less either way
      // does not.
      {1423, 889, 2},
      {1422, 889, 1},
      {1423, 888, 1},
      // A usable area cut down by panels, and a display standing on its side.
      {1920, 1050, 2},
      {1200, 1920, 1},
      // Smaller than the screen itself, or nothing at all: still scale 1.
      {640, 400, 1},
      {320, 200, 1},
      {0, 0, 1},
      {-5, 100, 1},
      // Far beyond any display: the window stays within the largest size.
      {16384, 16384, host::kMaxWindowSide / 640},
      {2'000'000'000, 2'000'000'000, host::kMaxWindowSide / 640},
  };
  for (const Display& d : cases) {
    SCOPED_TRACE(std::to_string(d.width) + "x" + std::to_string(d.height));
    const int scale = host::StartScale(d.width, d.height);
    EXPECT_EQ(scale, d.scale);
    EXPECT_LE(640 * scale, host::kMaxWindowSide);
    EXPECT_LE(400 * scale, host::kMaxWindowSide);
  }
}

TEST(Layout, AWindowIsKeptWithinTheLargestSize) {
  struct Case {
    host::WindowSize asked;
    host::WindowSize kept;
  };
  const Case cases[] = {
      {{32000, 20000}, {host::kMaxWindowSide, host::kMaxWindowSide}},
      {{host::kMaxWindowSide + 1, 800}, {host::kMaxWindowSide, 800}},
      {{1280, host::kMaxWindowSide + 1}, {1280, host::kMaxWindowSide}},
      {{host::kMaxWindowSide, host::kMaxWindowSide}, {host::kMaxWindowSide, host::kMaxWindowSide}},
      {{1280, 800}, {1280, 800}},
      {{1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.asked.width) + "x" + std::to_string(c.asked.height));
    EXPECT_EQ(host::WithinWindowLimit(c.asked), c.kept);
  }
}

// Where the screen lies in a window or a page, and the mapping of pointer positions both ways.
struct Placing {
  const char* name;
  bool page;  // PageLayoutFor rather than the desktop's LayoutFor
  int width;
  int height;
  host::Layout expected;
};

std::string Describe(const host::Layout& l) {
  return "scale " + std::to_string(l.scale) + " at " + std::to_string(l.offsetX) + "," +
         std::to_string(l.offsetY) + " size " + std::to_string(l.width) + "x" +
         std::to_string(l.height);
}

const Placing kPlacings[] = {
    {"window at the start size", false, 1280, 800, {2, 0, 0, 1280, 800}},
    {"window a little wider: centred", false, 1300, 800, {2, 10, 0, 1280, 800}},
    {"window between whole scales: the smaller, centred",
     false,
     2000,
     1300,
     {3, 40, 50, 1920, 1200}},
    {"window smaller than the screen: its top left corner", false, 500, 300, {1, 0, 0, 640, 400}},
    {"page at a whole scale that fills it", true, 1280, 800, {2, 0, 0, 1280, 800}},
    {"page whose whole scale fills nine tenths keeps it",
     true,
     2000,
     1300,
     {3, 40, 50, 1920, 1200}},
    {"page whose whole scale leaves too much: fitted to its height",
     true,
     1920,
     960,
     {2, 192, 0, 1536, 960}},
    {"phone lying down, smaller than the screen: fitted", true, 844, 390, {1, 110, 0, 624, 390}},
    {"phone standing: fitted to its width", true, 390, 844, {1, 0, 300, 390, 243}},
    {"page of no size yet", true, 0, 0, {1, 0, 0, 1, 1}},
};

TEST(Layout, TheScreenLiesWhereTheTableSays) {
  for (const Placing& p : kPlacings) {
    const host::Layout got =
        p.page ? host::PageLayoutFor(p.width, p.height) : host::LayoutFor(p.width, p.height);
    EXPECT_EQ(Describe(got), Describe(p.expected)) << p.name;
    EXPECT_EQ(got.Fitted(), p.expected.width != 640 * p.expected.scale) << p.name;
  }
}

TEST(Layout, APointerOnAScreenPixelMapsBackToIt) {
  // Given every layout of the table, when the pointer is put on a screen pixel's window point, then
  // it reads back as that pixel: corners, middle and the pixels next to them.
  const host::ScreenPoint pixels[] = {{0, 0},     {1, 0},     {0, 1},   {639, 399},
                                      {638, 398}, {320, 200}, {5, 397}, {600, 7}};
  for (const Placing& p : kPlacings) {
    const host::Layout layout =
        p.page ? host::PageLayoutFor(p.width, p.height) : host::LayoutFor(p.width, p.height);
    if (layout.width < 640 || layout.height < 400) {
      continue;  // shrunk below the screen, some screen pixels share a window pixel
    }
    for (const host::ScreenPoint& s : pixels) {
      const host::ScreenPoint w = host::WindowPointAt(layout, s.x, s.y);
      const host::ScreenPoint back = host::ScreenPointAt(layout, w.x, w.y);
      EXPECT_EQ(back.x, s.x) << p.name << " x of " << s.x << "," << s.y;
      EXPECT_EQ(back.y, s.y) << p.name << " y of " << s.x << "," << s.y;
    }
  }
}

TEST(Layout, PointsInTheBarsLieOffTheScreenRoundedDown) {
  // Given a window with bars left and right, when the pointer is in the left bar or above the
  // screen, then the point lies off the screen at -1, not at 0 as truncation would put it.
  const host::Layout layout = host::LayoutFor(1300, 800);
  const host::ScreenPoint left = host::ScreenPointAt(layout, 9, 0);
  EXPECT_EQ(left.x, -1);
  const host::ScreenPoint above = host::ScreenPointAt(layout, 10, -1);
  EXPECT_EQ(above.y, -1);
  const host::ScreenPoint right = host::ScreenPointAt(layout, 1290, 799);
  EXPECT_EQ(right.x, 640);
  EXPECT_EQ(right.y, 399);
}

TEST(Layout, TheDifferenceIsTheSmallestRectangleOfChangedPixels) {
  std::vector<uint8_t> a(640 * 400, 15);
  std::vector<uint8_t> b = a;
  EXPECT_TRUE(host::Difference(a.data(), b.data()).Empty());

  b[7 * 640 + 5] = 1;
  host::ScreenRect one = host::Difference(a.data(), b.data());
  EXPECT_EQ((std::array{one.x0, one.y0, one.x1, one.y1}), (std::array{5, 7, 6, 8}));

  b[399 * 640 + 639] = 2;
  b[0] = 3;
  host::ScreenRect corners = host::Difference(a.data(), b.data());
  EXPECT_EQ((std::array{corners.x0, corners.y0, corners.x1, corners.y1}),
            (std::array{0, 0, 640, 400}));
}

}  // namespace
