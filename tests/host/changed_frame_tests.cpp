// The changed frame every host presents: which rectangle a present draws, step by step.
#include "host/changed_frame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using host::ChangedFrame;
using host::ScreenRect;

constexpr ScreenRect kWhole{};
constexpr ScreenRect kNothing{0, 0, 0, 0};

struct Screen {
  machine::Graphics graphics;
  machine::TextLayer text;
};

// One present: what the machine's screen became, whether the window asked to be drawn whole, the
// rectangle expected, and whether the draw ended (false: it stopped partway).
struct Present {
  std::string what;
  std::function<void(Screen&)> change;
  bool whole;
  ScreenRect expected;
  bool drawn;
};

void Same(Screen& /*screen*/) {}

// Every empty rectangle reads alike.
std::string Text(const ScreenRect& r) {
  if (r.Empty()) {
    return "nothing";
  }
  return std::to_string(r.x0) + "," + std::to_string(r.y0) + "-" + std::to_string(r.x1) + "," +
         std::to_string(r.y1);
}

TEST(ChangedFrame, EachPresentDrawsWhatDiffersFromTheFrameTheWindowShows) {
  const std::vector<Present> steps = {
      {"the first frame: nothing is known of the window", Same, false, kWhole, true},
      {"the same frame again", Same, false, kNothing, true},
      {"one pixel",
       [](Screen& s) { s.graphics.SetPixel(10, 20, 3); },
       false,
       {10, 20, 11, 21},
       true},
      {"a box, compared with the frame just shown",
       [](Screen& s) { s.graphics.FillBox(100, 50, 109, 52, 5); },
       false,
       {100, 50, 110, 53},
       true},
      // A's glyph, in the text layer's cell at row 2, column 3 (pixels 16 to 23, 16 to 31).
      {"text", [](Screen& s) { s.text.Write(2, 3, "A"); }, false, {17, 20, 23, 30}, true},
      {"the window lost its pixels", Same, true, kWhole, true},
      {"a draw that stops partway",
       [](Screen& s) { s.graphics.SetPixel(0, 0, 7); },
       false,
       {0, 0, 1, 1},
       false},
      {"after it, nothing of the window is known", Same, false, kWhole, true},
      {"and then only changes again",
       [](Screen& s) { s.graphics.SetPixel(639, 399, 1); },
       false,
       {639, 399, 640, 400},
       true},
  };
  Screen screen;
  ChangedFrame frame;
  for (const Present& step : steps) {
    step.change(screen);
    const ScreenRect changed = frame.Compose(screen.graphics, screen.text, step.whole);
    EXPECT_EQ(Text(changed), Text(step.expected)) << step.what;
    frame.Drawn(step.drawn);
    // A view compares with the frame shown only while it is known.
    EXPECT_EQ(frame.Before() != nullptr, step.drawn) << step.what;
  }
}

}  // namespace
