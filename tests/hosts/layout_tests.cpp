// The window's start scale on the displays people have, and the largest size a window may take.
#include <gtest/gtest.h>

#include <string>

#include "hosts/layout.h"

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

}  // namespace
