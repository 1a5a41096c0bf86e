// From the composed frame to a window's pixels: where a screen rectangle lies in a window, the
// frame scaled by whole pixels and clipped, the palettes' byte orders, and the frame's pacing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/pacing.h"
#include "host/pixels.h"

namespace {

using host::InWindow;
using host::ScreenRect;
using host::WindowRect;

struct Placed {
  int width;
  int height;
  ScreenRect rect;
  WindowRect expected;
};

TEST(Pixels, AScreenRectangleLiesInTheWindowAsTheLayoutHasIt) {
  const Placed cases[] = {
      // The window the game opens in: scale 2, no bars.
      {1280, 800, {10, 20, 30, 25}, {20, 40, 40, 10}},
      // Scale 2 with bars of 20 and 50 pixels: the rectangle moves by them.
      {1320, 900, {0, 0, 640, 400}, {20, 50, 1280, 800}},
      {1320, 900, {639, 399, 640, 400}, {1298, 848, 2, 2}},
      // A window smaller than the screen shows its top left corner and clips the rest.
      {600, 300, {590, 290, 640, 400}, {590, 290, 10, 10}},
      {600, 300, {620, 100, 630, 110}, {600, 100, 0, 10}},
  };
  for (const Placed& c : cases) {
    EXPECT_EQ(InWindow(c.rect, c.width, c.height), c.expected)
        << c.width << "x" << c.height << " rect " << c.rect.x0 << "," << c.rect.y0 << "-"
        << c.rect.x1 << "," << c.rect.y1;
  }
}

TEST(Pixels, EachScreenPixelBecomesASquareAndNothingIsWrittenPastTheClip) {
  std::vector<uint8_t> frame(machine::kScreenWidth * machine::kScreenHeight, 0);
  frame[1 * machine::kScreenWidth + 2] = 1;
  frame[1 * machine::kScreenWidth + 3] = 2;
  host::PixelPalette palette{};
  palette[0] = 0xA0;
  palette[1] = 0xB1;
  palette[2] = 0xC2;
  // Columns 2 and 3 of row 1 at scale 3, into a target five pixels wide and two high (of a
  // buffer larger on every side, whose rest must stay as it was).
  constexpr int kPitch = 8;
  std::vector<uint32_t> out(kPitch * 4, 0xEE);
  host::ToPixels(frame.data(), {2, 1, 4, 2}, palette, 3,
                 {reinterpret_cast<uint8_t*>(out.data()), kPitch * 4, 5, 2});
  const std::vector<uint32_t> expected = {
      0xB1, 0xB1, 0xB1, 0xC2, 0xC2, 0xEE, 0xEE, 0xEE,  //
      0xB1, 0xB1, 0xB1, 0xC2, 0xC2, 0xEE, 0xEE, 0xEE,  //
      0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,  //
      0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
  };
  EXPECT_EQ(out, expected);
}

TEST(Pixels, PalettesLayTheirBytesAsTheirFormatsSay) {
  const uint32_t rgb = machine::kPaletteRgb[1];
  uint8_t rgba[4];
  std::memcpy(rgba, &host::RgbaPalette()[1], 4);
  EXPECT_EQ(rgba[0], (rgb >> 16) & 0xFF);
  EXPECT_EQ(rgba[1], (rgb >> 8) & 0xFF);
  EXPECT_EQ(rgba[2], rgb & 0xFF);
  EXPECT_EQ(rgba[3], 0xFF);
  EXPECT_EQ(host::XrgbPalette()[1], rgb);
}

using host::Clock;
using std::chrono::milliseconds;

TEST(Pacing, TheFirstFrameGoesAtOnceAndAChangedOneAtTheNextRefresh) {
  host::FramePacing pacing(milliseconds(16));
  const Clock::time_point t0 = Clock::time_point{} + std::chrono::seconds(10);
  EXPECT_TRUE(pacing.Due(1, t0));
  pacing.Tried(t0);
  pacing.Presented(1);
  EXPECT_FALSE(pacing.Pending(1));
  EXPECT_EQ(pacing.NextMoment(1), std::nullopt);
  // A change within the refresh waits for its end.
  EXPECT_FALSE(pacing.Due(2, t0 + milliseconds(15)));
  EXPECT_EQ(pacing.NextMoment(2), t0 + milliseconds(16));
  EXPECT_TRUE(pacing.Due(2, t0 + milliseconds(16)));
  // A failed try waits its refresh as well: nothing was presented, and the frame is still owed.
  pacing.Tried(t0 + milliseconds(16));
  EXPECT_FALSE(pacing.Due(2, t0 + milliseconds(20)));
  EXPECT_TRUE(pacing.Due(2, t0 + milliseconds(32)));
}

TEST(Pacing, AWindowThatLostItsPixelsGetsTheFrameAgainAndAHiddenOneNothing) {
  host::FramePacing pacing(milliseconds(16));
  const Clock::time_point t0 = Clock::time_point{} + std::chrono::seconds(10);
  pacing.Tried(t0);
  pacing.Presented(1);
  pacing.Redraw();
  EXPECT_TRUE(pacing.Due(1, t0 + milliseconds(16)));
  pacing.Hide(true);
  EXPECT_FALSE(pacing.Pending(1));
  EXPECT_FALSE(pacing.Pending(2));
  EXPECT_EQ(pacing.NextMoment(2), std::nullopt);
  pacing.Hide(false);
  EXPECT_TRUE(pacing.Pending(1));
  pacing.Presented(1);
  EXPECT_FALSE(pacing.Pending(1));
  // A new run of the program presents its first frame at once, whatever the last present.
  pacing.Restart();
  EXPECT_TRUE(pacing.Due(1, t0 + milliseconds(17)));
}

}  // namespace
