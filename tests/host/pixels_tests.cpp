// From the composed frame to a window's pixels: where a screen rectangle lies in a window, the
// frame scaled by whole pixels and clipped, a part of a window cut anywhere, the frame fitted to a
// smaller picture, the palettes' byte orders, and the frame's pacing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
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
      // A window smaller than the screen shows it fitted: a rectangle lies on every window
      // pixel it covers in part, rounded out.
      {320, 200, {0, 0, 640, 400}, {0, 0, 320, 200}},
      {320, 200, {10, 20, 30, 25}, {5, 10, 10, 3}},
      {300, 200, {0, 0, 640, 400}, {0, 6, 300, 187}},
      {300, 200, {639, 399, 640, 400}, {299, 192, 1, 1}},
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

// A buffer for a picture of `width` x `height` pixels with a margin of `kMargin` pixels on every
// side, all of it `kUntouched` at first.
constexpr uint32_t kUntouched = 0xDEADBEEF;
constexpr int kMargin = 3;
struct Canvas {
  Canvas(int width, int height)
      : width(width),
        height(height),
        pitch(width + 2 * kMargin),
        pixels(static_cast<size_t>(pitch) * (height + 2 * kMargin), kUntouched) {}
  host::PixelTarget Target() {
    return {reinterpret_cast<uint8_t*>(&pixels[static_cast<size_t>(kMargin) * pitch + kMargin]),
            pitch * 4, width, height};
  }
  // (x, y) of the picture, which may lie in the margin.
  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y + kMargin) * pitch + x + kMargin];
  }
  int width;
  int height;
  int pitch;
  std::vector<uint32_t> pixels;
};

std::vector<uint8_t> Frame(uint8_t index) {
  return std::vector<uint8_t>(machine::kScreenWidth * machine::kScreenHeight, index);
}

TEST(Pixels, AWindowPartShowsTheScreenPixelUnderEachOfItsPixels) {
  // Given a frame whose neighbouring pixels all differ either way, when parts of windows laid out
  // at a whole scale are drawn, parts that begin and end inside screen pixels' squares or lie over
  // the bars, then each of their pixels is the screen pixel a click there lands on, or the bar,
  // and nothing around the part changed.
  std::vector<uint8_t> frame(machine::kScreenWidth * machine::kScreenHeight);
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x) {
      frame[y * machine::kScreenWidth + x] = static_cast<uint8_t>((x + 5 * y) % 16);
    }
  }
  host::PixelPalette palette{};
  for (int i = 0; i < machine::kPaletteSize; ++i) {
    palette[i] = 0x100U + static_cast<uint32_t>(i);
  }
  constexpr uint32_t kBar = 0xBA;
  struct Part {
    int width;
    int height;
    WindowRect part;
  };
  const Part cases[] = {
      // Scale 2, the screen a pixel in from the left and the top: the bars' first column and row,
      // then squares cut in half; a part beginning in a square's second pixel; the last squares'
      // halves with the bars right of and below them.
      {1282, 802, {0, 0, 7, 5}},
      {1282, 802, {640, 400, 5, 4}},
      {1282, 802, {1276, 796, 6, 6}},
      // Scale 3, a pixel in: parts that begin and end a pixel or two into squares.
      {1923, 1203, {0, 0, 8, 8}},
      {1923, 1203, {5, 2, 4, 7}},
      {1923, 1203, {1918, 1198, 5, 5}},
      // Scale 1 between bars an odd number of pixels wide, as a maximised window on 1366 x 768.
      {1366, 720, {362, 158, 4, 4}},
      {1366, 720, {1001, 558, 4, 4}},
  };
  for (const Part& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " part at " +
                 std::to_string(c.part.x) + "," + std::to_string(c.part.y));
    const host::Layout layout = host::LayoutFor(c.width, c.height);
    ASSERT_FALSE(layout.Fitted());
    Canvas canvas(c.part.width, c.part.height);
    host::ToWindowPixels(frame.data(), layout, c.part, palette, kBar, canvas.Target());
    for (int y = -kMargin; y < c.part.height + kMargin; ++y) {
      for (int x = -kMargin; x < c.part.width + kMargin; ++x) {
        uint32_t expected = kUntouched;
        if (x >= 0 && y >= 0 && x < c.part.width && y < c.part.height) {
          const host::ScreenPoint p = host::ScreenPointAt(layout, c.part.x + x, c.part.y + y);
          const bool onScreen =
              p.x >= 0 && p.y >= 0 && p.x < machine::kScreenWidth && p.y < machine::kScreenHeight;
          expected = onScreen ? palette[frame[p.y * machine::kScreenWidth + p.x]] : kBar;
        }
        ASSERT_EQ(canvas.At(x, y), expected) << "at " << x << "," << y;
      }
    }
  }
}

TEST(Pixels, AFittedPictureOfOneColourIsThatColourToItsEdgesAndNoFurther) {
  // Given a frame of one colour whose four bytes all differ, when it is fitted to pictures of
  // several sizes, then every pixel of the picture is that colour and nothing around it changed.
  host::PixelPalette palette{};
  palette[5] = 0x12345678;
  const std::vector<uint8_t> frame = Frame(5);
  const int sizes[][2] = {{300, 187}, {639, 399}, {638, 399}, {1, 1}, {100, 62}, {7, 400}};
  for (const auto& size : sizes) {
    Canvas canvas(size[0], size[1]);
    host::ToFittedPixels(frame.data(), {}, palette, canvas.Target());
    int wrong = 0;
    for (int y = -kMargin; y < size[1] + kMargin; ++y) {
      for (int x = -kMargin; x < size[0] + kMargin; ++x) {
        const bool inside = x >= 0 && x < size[0] && y >= 0 && y < size[1];
        wrong += canvas.At(x, y) != (inside ? 0x12345678 : kUntouched);
      }
    }
    EXPECT_EQ(wrong, 0) << size[0] << "x" << size[1];
  }
}

TEST(Pixels, AFittedPictureAveragesWhereTwoColoursMeet) {
  // Given a frame half one colour and half another, when it is fitted to a picture whose middle
  // pixel lies half over each, then that pixel is their average byte by byte, and those either
  // side of it are the two colours as they are.
  host::PixelPalette palette{};
  palette[1] = 0x10204080;
  palette[2] = 0x30A060F0;
  constexpr uint32_t kMean = 0x206050B8;
  struct Case {
    const char* name;
    bool across;  // the halves left and right, or top and bottom
    int width;
    int height;
  };
  // 301 pixels over 640: pixel 150 covers screen x 318.9 to 321.1.
  const Case cases[] = {{"left and right", true, 301, 188}, {"top and bottom", false, 300, 201}};
  for (const Case& c : cases) {
    std::vector<uint8_t> frame = Frame(1);
    for (int y = 0; y < machine::kScreenHeight; ++y) {
      for (int x = 0; x < machine::kScreenWidth; ++x) {
        if (c.across ? x >= 320 : y >= 200) {
          frame[y * machine::kScreenWidth + x] = 2;
        }
      }
    }
    Canvas canvas(c.width, c.height);
    host::ToFittedPixels(frame.data(), {}, palette, canvas.Target());
    const int middle = c.across ? 150 : 100;
    for (int i = middle - 2; i <= middle + 2; ++i) {
      const uint32_t want = i < middle ? palette[1] : i > middle ? palette[2] : kMean;
      EXPECT_EQ(c.across ? canvas.At(i, 40) : canvas.At(40, i), want) << c.name << " at " << i;
    }
  }
}

TEST(Pixels, AFittedPictureIsTheMeanOfTheScreenPixelsEachOfItsPixelsCovers) {
  // Given a frame of colours that change from pixel to pixel, when it is fitted to half its size,
  // then each pixel is the rounded mean of the two by two screen pixels under it; and when a part
  // of the screen is fitted to a picture of its own size, the picture is that part as it is.
  host::PixelPalette palette{};
  for (int i = 0; i < machine::kPaletteSize; ++i) {
    palette[i] = 0x01030507U * static_cast<uint32_t>(i * 13 + 1);
  }
  std::vector<uint8_t> frame(machine::kScreenWidth * machine::kScreenHeight);
  for (size_t i = 0; i < frame.size(); ++i) {
    frame[i] = static_cast<uint8_t>((i * 7 + i / 640 * 3 + i * i % 11) % 16);
  }
  auto screen = [&](int x, int y) { return palette[frame[y * machine::kScreenWidth + x]]; };

  Canvas half(320, 200);
  host::ToFittedPixels(frame.data(), {}, palette, half.Target());
  int wrong = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      uint32_t want = 0;
      for (int b = 0; b < 32; b += 8) {
        uint32_t sum = 2;
        for (const uint32_t p : {screen(2 * x, 2 * y), screen(2 * x + 1, 2 * y),
                                 screen(2 * x, 2 * y + 1), screen(2 * x + 1, 2 * y + 1)}) {
          sum += (p >> b) & 0xFF;
        }
        want |= sum / 4 << b;
      }
      wrong += half.At(x, y) != want;
    }
  }
  EXPECT_EQ(wrong, 0) << "of 320x200";

  const host::ScreenRect board = host::kBoardWindow;
  Canvas same(board.Width(), board.Height());
  host::ToFittedPixels(frame.data(), board, palette, same.Target());
  wrong = 0;
  for (int y = 0; y < board.Height(); ++y) {
    for (int x = 0; x < board.Width(); ++x) {
      wrong += same.At(x, y) != screen(board.x0 + x, board.y0 + y);
    }
  }
  EXPECT_EQ(wrong, 0) << "of the board window at its own size";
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
