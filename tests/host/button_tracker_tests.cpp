// The button tracker's table: what each host event hands the driver, in order, through focus
// changes, swallowed presses, the server's places and held-back hovering.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/button_tracker.h"

namespace {

using host::ButtonTracker;
using host::ScreenPoint;

constexpr uint16_t kL = static_cast<uint16_t>(machine::Button::kLeft);
constexpr uint16_t kR = static_cast<uint16_t>(machine::Button::kRight);

class Record final : public host::PointerSink {
 public:
  void Send(const machine::PointerEvent& s) override {
    sent.push_back(std::to_string(s.buttons) + " " + std::to_string(s.x) + "," +
                   std::to_string(s.y));
  }
  void LetGo() override { sent.emplace_back("let go"); }

  std::vector<std::string> sent;
};

struct Step {
  enum Kind { kMotion, kTend, kServer, kButton, kState, kFocusLost } kind = kMotion;
  uint16_t buttons = 0;
  bool press = false;
  int x = 0;
  int y = 0;
  // When it happens, in milliseconds.
  int ms = 1000;
  // For kTend: where the host finds the pointer when it asks, if it can.
  std::optional<ScreenPoint> asked;
};

Step Make(Step::Kind kind, uint16_t buttons, bool press, int x, int y) {
  Step step;
  step.kind = kind;
  step.buttons = buttons;
  step.press = press;
  step.x = x;
  step.y = y;
  return step;
}

Step Motion(int x, int y) {
  return Make(Step::kMotion, 0, false, x, y);
}
// The host's look at the clock: the hover, if due, goes out.
Step Tend(int ms, std::optional<ScreenPoint> asked = std::nullopt) {
  Step step = Make(Step::kTend, 0, false, 0, 0);
  step.ms = ms;
  step.asked = asked;
  return step;
}
// The server's own event for the toolkit's next.
Step Server(uint16_t button, bool press, int x, int y) {
  return Make(Step::kServer, button, press, x, y);
}
Step Press(uint16_t button, int x, int y, int ms = 1000) {
  Step step = Make(Step::kButton, button, true, x, y);
  step.ms = ms;
  return step;
}
Step Release(uint16_t button, int x, int y) {
  return Make(Step::kButton, button, false, x, y);
}
// The page's event: every button's state at once.
Step State(uint16_t buttons, int x, int y) {
  return Make(Step::kState, buttons, false, x, y);
}
Step FocusLost() {
  return Make(Step::kFocusLost, 0, false, 0, 0);
}

struct TrackerCase {
  const char* name;
  int hoverMs;
  std::vector<Step> steps;
  std::vector<std::string> sent;
};

std::ostream& operator<<(std::ostream& os, const TrackerCase& c) {
  return os << c.name;
}

class TrackerTest : public testing::TestWithParam<TrackerCase> {};

TEST_P(TrackerTest, HandsTheDriverWhatTheProgramIsToSee) {
  ButtonTracker tracker;
  tracker.SetHoverInterval(std::chrono::milliseconds(GetParam().hoverMs));
  Record record;
  for (const Step& step : GetParam().steps) {
    const auto now = host::Clock::time_point{} + std::chrono::milliseconds(step.ms);
    const ScreenPoint at{step.x, step.y};
    switch (step.kind) {
      case Step::kMotion:
        tracker.Motion(record, at);
        break;
      case Step::kTend:
        if (tracker.HoverDue(now)) {
          tracker.SendHover(record, step.asked, now);
        }
        break;
      case Step::kServer:
        tracker.ServerSaw(step.buttons, step.press, at);
        break;
      case Step::kButton:
        tracker.Button(record, step.buttons, step.press, at, now);
        break;
      case Step::kState:
        tracker.State(record, at, step.buttons, now);
        break;
      case Step::kFocusLost:
        tracker.FocusLost(record);
        break;
    }
  }
  EXPECT_EQ(record.sent, GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Tracker, TrackerTest,
    testing::Values(
        TrackerCase{"ADragGoesOutAtOnce",
                    50,
                    {Press(kL, 10, 10), Motion(20, 20), Motion(30, 30), Release(kL, 30, 30)},
                    {"1 10,10", "1 20,20", "1 30,30", "0 30,30"}},
        // At most one hover an interval, the latest, where the server says the pointer is.
        TrackerCase{"HoverWaitsForItsInterval",
                    50,
                    {Motion(5, 5), Tend(1000), Motion(6, 6), Tend(1010), Motion(7, 7), Tend(1049),
                     Tend(1050), Motion(8, 8), Tend(1100, ScreenPoint{9, 9}), Tend(1200)},
                    {"0 5,5", "0 7,7", "0 9,9"}},
        TrackerCase{"APressSendsTheHoverOwedFirst",
                    50,
                    {Motion(5, 5), Tend(1000), Motion(9, 8), Press(kL, 9, 9, 1010), Tend(1100)},
                    {"0 5,5", "0 9,8", "1 9,9"}},
        TrackerCase{"AHoverIntervalOfZeroSendsEachMotion",
                    0,
                    {Motion(5, 5), Tend(1000), Motion(6, 6), Tend(1000)},
                    {"0 5,5", "0 6,6"}},
        // Press on the desktop, another window takes the focus, let go over the left box: the
        // drag is let go where nothing lies, and the release that follows is no click.
        TrackerCase{"AReleaseAfterTheFocusWentDoesNothing",
                    0,
                    {Server(kL, true, 500, 300), Press(kL, 500, 300), FocusLost(), Motion(262, 120),
                     Server(kL, false, 262, 120), Release(kL, 262, 120), Tend(1000)},
                    {"1 500,300", "let go", "0 262,120"}},
        TrackerCase{"AReleaseWhosePressNobodySawDoesNothing",
                    0,
                    {Release(kR, 5, 5), Server(kL, false, 6, 6), Release(kL, 6, 6)},
                    {}},
        // The release went to another window, so the toolkit still thinks the button down and
        // swallows the next press: the server's press makes the release a click.
        TrackerCase{"APressTheToolkitSwallowedIsAClick",
                    0,
                    {Press(kL, 326, 200), FocusLost(), Server(kL, true, 310, 168),
                     Server(kL, false, 310, 168), Release(kL, 0, 0)},
                    {"1 326,200", "let go", "1 310,168", "0 310,168"}},
        TrackerCase{"ASwallowedPressTheFocusChangeEndedIsNoClick",
                    0,
                    {Server(kL, true, 10, 10), FocusLost(), Release(kL, 20, 20)},
                    {}},
        TrackerCase{"TheServersPlaceGoesToTheNextEventOfItsButtonOnly",
                    0,
                    {Server(kL, true, 100, 100), Press(kL, 90, 90), Release(kL, 95, 95),
                     Server(kR, true, 50, 50), Press(kL, 60, 60)},
                    {"1 100,100", "0 95,95", "1 60,60"}},
        TrackerCase{"FocusLostWithNothingHeldLetsNothingGo", 0, {FocusLost()}, {}},
        TrackerCase{"AButtonTheDriverDoesNotKnowSendsNothing",
                    0,
                    {Server(0, true, 7, 7), Press(0, 7, 7), Release(0, 7, 7)},
                    {}},
        TrackerCase{"ThePagesStatesAsPressesAndReleases",
                    0,
                    {State(kL, 10, 10), State(kL, 20, 20), State(kL | kR, 20, 20), State(0, 20, 20),
                     State(0, 30, 30), Tend(1000)},
                    {"1 10,10", "1 20,20", "3 20,20", "2 20,20", "0 20,20", "0 30,30"}},
        // A button held through a blur is the drag the blur ended: moving with it is hovering,
        // letting it go does nothing, and only a new press counts.
        TrackerCase{"APageButtonHeldThroughABlurIsEndedUntilLetGo",
                    0,
                    {State(kL, 10, 10), FocusLost(), State(kL, 30, 30), Tend(1000),
                     State(0, 30, 30), State(kL, 40, 40)},
                    {"1 10,10", "let go", "0 30,30", "1 40,40"}}),
    [](const testing::TestParamInfo<TrackerCase>& info) { return std::string(info.param.name); });

}  // namespace
