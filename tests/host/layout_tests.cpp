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

TEST(Layout, AWindowOnAScaledOutputOpensAsOnItsPixels) {
  struct Output {
    int width;
    int height;
    int scale;
  };
  struct Case {
    Output output;
    host::OutputStart start;
  };
  const Case cases[] = {
      // A multiple of the output's scale fits: so many units a screen pixel, drawn in pixels.
      {{1920, 1080, 1}, {1, {1280, 800}}},
      {{3840, 2160, 2}, {2, {1280, 800}}},
      {{2880, 1800, 2}, {2, {1280, 800}}},
      {{5120, 2880, 2}, {2, {1920, 1200}}},
      // Scale 3 fits in its pixels, but only 2, one unit a screen pixel, is a multiple of 2.
      {{2560, 1600, 2}, {2, {640, 400}}},
      // One unit a screen pixel would not fit: the output's pixels, as on X11 on those pixels,
      // the window's units rounded up around them.
      {{1366, 768, 2}, {2, {320, 200}}},
      {{1366, 768, 3}, {3, {214, 134}}},
      {{1920, 1200, 3}, {3, {427, 267}}},
      // Outputs standing on their side.
      {{768, 1366, 2}, {2, {320, 200}}},
      {{1080, 1920, 1}, {1, {640, 400}}},
      {{2160, 3840, 2}, {2, {640, 400}}},
      // A scale of nothing counts as 1.
      {{1366, 768, 0}, {1, {640, 400}}},
  };
  for (const Case& c : cases) {
    const Output& o = c.output;
    SCOPED_TRACE(std::to_string(o.width) + "x" + std::to_string(o.height) + " at scale " +
                 std::to_string(o.scale));
    EXPECT_EQ(host::StartOnOutput(o.width, o.height, o.scale), c.start);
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
enum class Kind { kWindow, kFill, kCrisp };
using host::PageView;

struct Placing {
  const char* name;
  Kind kind;  // the desktop's LayoutFor, or PageLayoutFor with that fit
  PageView view;
  int width;
  int height;
  host::Layout expected;
};

std::string Describe(const host::Layout& l) {
  return "area " + std::to_string(l.area.x0) + "," + std::to_string(l.area.y0) + "-" +
         std::to_string(l.area.x1) + "," + std::to_string(l.area.y1) + " scale " +
         std::to_string(l.scale) + " at " + std::to_string(l.offsetX) + "," +
         std::to_string(l.offsetY) + " size " + std::to_string(l.width) + "x" +
         std::to_string(l.height);
}

constexpr host::ScreenRect kWhole{};
constexpr host::ScreenRect kBoard = host::kBoardWindow;

const Placing kPlacings[] = {
    {"window at the start size",
     Kind::kWindow,
     PageView::kScreen,
     1280,
     800,
     {kWhole, 2, 0, 0, 1280, 800}},
    {"window a little wider: centred",
     Kind::kWindow,
     PageView::kScreen,
     1300,
     800,
     {kWhole, 2, 10, 0, 1280, 800}},
    {"window between whole scales: the smaller, centred",
     Kind::kWindow,
     PageView::kScreen,
     2000,
     1300,
     {kWhole, 3, 40, 50, 1920, 1200}},
    // A window smaller than the screen either way, which a window manager that ignores the
    // smallest size lets be: the whole screen fitted, its shape kept, between bars.
    {"window lower than the screen: fitted to its height",
     Kind::kWindow,
     PageView::kScreen,
     500,
     300,
     {kWhole, 1, 10, 0, 480, 300}},
    {"window shrunk to 300x200: fitted to its width",
     Kind::kWindow,
     PageView::kScreen,
     300,
     200,
     {kWhole, 1, 0, 6, 300, 187}},
    {"window a pixel narrower than the screen",
     Kind::kWindow,
     PageView::kScreen,
     639,
     400,
     {kWhole, 1, 0, 0, 639, 399}},
    {"window a pixel lower than the screen",
     Kind::kWindow,
     PageView::kScreen,
     640,
     399,
     {kWhole, 1, 1, 0, 638, 399}},
    {"window of one pixel", Kind::kWindow, PageView::kScreen, 1, 1, {kWhole, 1, 0, 0, 1, 1}},
    {"window of no size", Kind::kWindow, PageView::kScreen, 0, 0, {kWhole, 1, 0, 0, 1, 1}},
    {"window tall and narrow",
     Kind::kWindow,
     PageView::kScreen,
     100,
     900,
     {kWhole, 1, 0, 419, 100, 62}},
    {"window wide and low: fitted to its height, whatever its width",
     Kind::kWindow,
     PageView::kScreen,
     2000,
     100,
     {kWhole, 1, 920, 0, 160, 100}},
    {"page at a whole scale that fills it",
     Kind::kFill,
     PageView::kScreen,
     1280,
     800,
     {kWhole, 2, 0, 0, 1280, 800}},
    {"page whose whole scale fills nine tenths keeps it",
     Kind::kFill,
     PageView::kScreen,
     2000,
     1300,
     {kWhole, 3, 40, 50, 1920, 1200}},
    {"page whose whole scale leaves too much: fitted to its height",
     Kind::kFill,
     PageView::kScreen,
     1920,
     960,
     {kWhole, 2, 192, 0, 1536, 960}},
    {"phone lying down, smaller than the screen: fitted",
     Kind::kFill,
     PageView::kScreen,
     844,
     390,
     {kWhole, 1, 110, 0, 624, 390}},
    {"phone standing: fitted to its width",
     Kind::kFill,
     PageView::kScreen,
     390,
     844,
     {kWhole, 1, 0, 300, 390, 243}},
    {"page of no size yet", Kind::kFill, PageView::kScreen, 0, 0, {kWhole, 1, 0, 0, 1, 1}},
    // The laptop's page and the desktop's fullscreen: filled by default, crisp when asked.
    {"laptop page filled",
     Kind::kFill,
     PageView::kScreen,
     1366,
     625,
     {kWhole, 1, 183, 0, 1000, 625}},
    {"laptop page crisp: scale 1 with bars",
     Kind::kCrisp,
     PageView::kScreen,
     1366,
     625,
     {kWhole, 1, 363, 112, 640, 400}},
    {"full HD filled", Kind::kFill, PageView::kScreen, 1920, 1080, {kWhole, 2, 96, 0, 1728, 1080}},
    {"full HD crisp",
     Kind::kCrisp,
     PageView::kScreen,
     1920,
     1080,
     {kWhole, 2, 320, 140, 1280, 800}},
    {"crisp in a page smaller than the screen: fitted all the same",
     Kind::kCrisp,
     PageView::kScreen,
     390,
     844,
     {kWhole, 1, 0, 300, 390, 243}},
    // The board window at finger size: phones at density 3 standing and lying, a tablet at 2.
    {"board on a standing phone",
     Kind::kFill,
     PageView::kBoard,
     1170,
     2532,
     {kBoard, 9, 54, 586, 1062, 1359}},
    {"board on a phone lying down",
     Kind::kFill,
     PageView::kBoard,
     2532,
     1170,
     {kBoard, 7, 853, 56, 826, 1057}},
    {"board on a tablet",
     Kind::kFill,
     PageView::kBoard,
     1640,
     2360,
     {kBoard, 13, 53, 198, 1534, 1963}},
    {"board whose whole scale leaves too much: fitted to the height",
     Kind::kFill,
     PageView::kBoard,
     844,
     390,
     {kBoard, 2, 270, 0, 304, 390}},
    {"board crisp", Kind::kCrisp, PageView::kBoard, 844, 390, {kBoard, 2, 304, 44, 236, 302}},
};

host::Layout Placed(const Placing& p) {
  switch (p.kind) {
    case Kind::kWindow:
      return host::LayoutFor(p.width, p.height);
    case Kind::kFill:
      return host::PageLayoutFor(p.width, p.height, p.view, host::PageFit::kFill);
    case Kind::kCrisp:
      return host::PageLayoutFor(p.width, p.height, p.view, host::PageFit::kCrisp);
  }
  return {};
}

TEST(Layout, TheScreenLiesWhereTheTableSays) {
  for (const Placing& p : kPlacings) {
    const host::Layout got = Placed(p);
    EXPECT_EQ(Describe(got), Describe(p.expected)) << p.name;
    EXPECT_EQ(got.Fitted(), p.expected.width != p.expected.area.Width() * p.expected.scale)
        << p.name;
  }
}

TEST(Layout, APointerOnAScreenPixelMapsBackToIt) {
  // Given every layout of the table, when the pointer is put on a pixel's window point, then it
  // reads back as that pixel: the shown area's corners, its middle and the pixels next to them.
  for (const Placing& p : kPlacings) {
    const host::Layout layout = Placed(p);
    const host::ScreenRect& a = layout.area;
    if (layout.width < a.Width() || layout.height < a.Height()) {
      continue;  // shrunk below the area, some of its pixels share a window pixel
    }
    const host::ScreenPoint pixels[] = {
        {a.x0, a.y0},         {a.x0 + 1, a.y0},     {a.x0, a.y0 + 1},
        {a.x1 - 1, a.y1 - 1}, {a.x1 - 2, a.y1 - 2}, {(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2},
        {a.x0 + 5, a.y1 - 3}, {a.x1 - 40, a.y0 + 7}};
    for (const host::ScreenPoint& s : pixels) {
      const host::ScreenPoint w = host::WindowPointAt(layout, s.x, s.y);
      const host::ScreenPoint back = host::ScreenPointAt(layout, w.x, w.y);
      EXPECT_EQ(back.x, s.x) << p.name << " x of " << s.x << "," << s.y;
      EXPECT_EQ(back.y, s.y) << p.name << " y of " << s.x << "," << s.y;
    }
  }
}

TEST(Layout, AWindowPixelOfAShrunkPictureMapsToAScreenPixelUnderIt) {
  // Given every layout of the table shrunk below its area, when the pointer is on a window pixel of
  // the picture, then it reads as a screen pixel of the area that lies at least partly under that
  // window pixel; in the bars either side it reads as off the area; and a screen pixel's own
  // window point lies on the picture.
  for (const Placing& p : kPlacings) {
    const host::Layout layout = Placed(p);
    const host::ScreenRect& a = layout.area;
    if (layout.width >= a.Width() && layout.height >= a.Height()) {
      continue;
    }
    // Along one side: the picture is `length` window pixels over `span` screen pixels.
    auto check = [&](const char* side, int offset, int length, int from, int span, auto at) {
      for (int w = offset; w < offset + length; ++w) {
        const int s = at(w) - from;
        ASSERT_TRUE(s >= 0 && s < span) << p.name << " " << side << " " << w << " is " << s;
        // Screen pixel s covers window pixels s * length / span to (s + 1) * length / span.
        EXPECT_TRUE(int64_t{s} * length < int64_t{w - offset + 1} * span &&
                    int64_t{s + 1} * length > int64_t{w - offset} * span)
            << p.name << " " << side << " " << w << " is " << s;
      }
      EXPECT_LT(at(offset - 1), from) << p.name << " " << side << " before the picture";
      EXPECT_GE(at(offset + length), from + span) << p.name << " " << side << " after it";
    };
    check("x", layout.offsetX, layout.width, a.x0, a.Width(),
          [&](int w) { return host::ScreenPointAt(layout, w, layout.offsetY).x; });
    check("y", layout.offsetY, layout.height, a.y0, a.Height(),
          [&](int w) { return host::ScreenPointAt(layout, layout.offsetX, w).y; });
    for (const host::ScreenPoint& s :
         {host::ScreenPoint{a.x0, a.y0}, host::ScreenPoint{a.x1 - 1, a.y1 - 1}}) {
      const host::ScreenPoint w = host::WindowPointAt(layout, s.x, s.y);
      EXPECT_TRUE(w.x >= layout.offsetX && w.x < layout.offsetX + layout.width &&
                  w.y >= layout.offsetY && w.y < layout.offsetY + layout.height)
          << p.name << " window point of " << s.x << "," << s.y;
    }
  }
}

TEST(Layout, TheBoardViewMapsItsEdgesAndBarsToTheScreenAroundTheBoardWindow) {
  // Given the board at scale 9 on a standing phone, when the pointer is on the first and the last
  // device pixel of the board window, or in the bars, then it lies on the window's first and last
  // screen pixels, or beside them, rounded down.
  const host::Layout layout = host::PageLayoutFor(1170, 2532, PageView::kBoard);
  const host::ScreenPoint first = host::ScreenPointAt(layout, 54, 586);
  EXPECT_EQ(first.x, 244);
  EXPECT_EQ(first.y, 110);
  const host::ScreenPoint last = host::ScreenPointAt(layout, 54 + 1062 - 1, 586 + 1359 - 1);
  EXPECT_EQ(last.x, 361);
  EXPECT_EQ(last.y, 260);
  const host::ScreenPoint before = host::ScreenPointAt(layout, 53, 585);
  EXPECT_EQ(before.x, 243);
  EXPECT_EQ(before.y, 109);
  const host::ScreenPoint after = host::ScreenPointAt(layout, 54 + 1062, 586 + 1359);
  EXPECT_EQ(after.x, 362);
  EXPECT_EQ(after.y, 261);
}

TEST(Layout, TilesAreTooSmallForAFingerOnPhonesAndTabletsOnly) {
  struct Case {
    const char* name;
    int width;
    int height;
    int fingerPixels;  // 36 CSS pixels at the page's density
    bool tooSmall;
  };
  const Case cases[] = {
      {"phone standing, density 3", 1170, 2532, 108, true},
      {"phone lying down, density 3", 2532, 1170, 108, true},
      {"tablet standing, density 2", 1640, 2360, 72, true},
      {"full HD page", 1920, 1080, 36, false},
      // A tile of the whole screen at scale 2 is 32 device pixels: one short of 33 is too small.
      {"just too small", 1280, 800, 33, true},
      {"just large enough", 1280, 800, 32, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::TilesTooSmall(c.width, c.height, host::PageFit::kFill, c.fingerPixels),
              c.tooSmall)
        << c.name;
  }
  // A tile in the board view on the phones is at least 36 CSS pixels.
  EXPECT_GE(16 * host::PageLayoutFor(1170, 2532, PageView::kBoard).scale, 108);
  EXPECT_GE(16 * host::PageLayoutFor(2532, 1170, PageView::kBoard).scale, 108);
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

TEST(Layout, TheDifferenceFallsInPartsWhereItsRowsLieFarApart) {
  using Rect = std::array<int, 4>;
  struct Case {
    const char* name;
    std::vector<Rect> changedPixels;  // each a rectangle of pixels given another colour
    std::vector<Rect> parts;
  };
  const Case cases[] = {
      {"one change is one part", {{10, 20, 12, 25}}, {{10, 20, 12, 25}}},
      {"a menu's title and the board",
       {{0, 0, 40, 16}, {262, 152, 342, 232}},
       {{0, 0, 40, 16}, {262, 152, 342, 232}}},
      {"rows fewer than the gap apart share a part",
       {{0, 0, 4, 2}, {100, 17, 104, 18}},
       {{0, 0, 104, 18}}},
      {"rows the gap apart do not",
       {{0, 0, 4, 2}, {100, 18, 104, 19}},
       {{0, 0, 4, 2}, {100, 18, 104, 19}}},
      {"side by side on the same rows is one part",
       {{0, 100, 1, 101}, {639, 100, 640, 102}},
       {{0, 100, 640, 102}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> a(640 * 400, 15);
    std::vector<uint8_t> b = a;
    for (const Rect& r : c.changedPixels) {
      for (int y = r[1]; y < r[3]; ++y) {
        for (int x = r[0]; x < r[2]; ++x) {
          b[y * 640 + x] = 3;
        }
      }
    }
    std::vector<Rect> parts;
    for (const host::ScreenRect& p :
         host::DifferenceParts(a.data(), b.data(), host::Difference(a.data(), b.data()), 16)) {
      parts.push_back({p.x0, p.y0, p.x1, p.y1});
    }
    EXPECT_EQ(parts, c.parts) << c.name;
  }
}

}  // namespace
