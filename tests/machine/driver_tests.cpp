// The interrupt-33h mouse driver as the program calls it: pointer visibility, status polling,
// placement, limits and the press and release records, with and without a driver installed.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "tests/support/machine_host.h"

namespace {

using machine::PointerEvent;

constexpr int16_t kMouse = 0x33;

std::array<int16_t, 8> Words(const RegisterRecord& r) {
  return {r.ax, r.bx, r.cx, r.dx, r.bp, r.si, r.di, r.flags};
}

class DriverTest : public testing::Test {
 protected:
  RegisterRecord Call(int ax, int bx = 0, int cx = 0, int dx = 0) {
    RegisterRecord in;
    in.ax = static_cast<int16_t>(ax);
    in.bx = static_cast<int16_t>(bx);
    in.cx = static_cast<int16_t>(cx);
    in.dx = static_cast<int16_t>(dx);
    RegisterRecord out;
    int16_t number = kMouse;
    m.CallInterrupt(number, in, out);
    return out;
  }

  // Function 3 answers as (buttons, x, y).
  std::array<int, 3> Status() {
    const RegisterRecord out = Call(3);
    return {out.bx, out.cx, out.dx};
  }

  machine_host::ScriptedHost host;
  machine::Machine m{host};
};

TEST_F(DriverTest, ResetAnswersInstalledAndHidesAShownPointer) {
  Call(0);
  Call(1);
  ASSERT_TRUE(m.mouse.PointerVisible());

  const RegisterRecord out = Call(0);

  EXPECT_EQ(out.ax, -1);
  EXPECT_FALSE(m.mouse.PointerVisible());
  EXPECT_FALSE(host.pointerVisible);
}

struct Visibility {
  const char* calls;  // R reset, S show, H hide
  bool visible;
};

std::ostream& operator<<(std::ostream& os, const Visibility& v) {
  return os << v.calls;
}

class VisibilityTest : public DriverTest, public testing::WithParamInterface<Visibility> {};

TEST_P(VisibilityTest, ShowAndHideCountAndShowStopsAtVisible) {
  for (const char* c = GetParam().calls; *c != '\0'; ++c) {
    Call(*c == 'R' ? 0 : *c == 'S' ? 1 : 2);
  }
  EXPECT_EQ(m.mouse.PointerVisible(), GetParam().visible);
  EXPECT_EQ(host.pointerVisible, GetParam().visible) << "the host was not told";
}

INSTANTIATE_TEST_SUITE_P(
    Driver, VisibilityTest,
    testing::Values(Visibility{"R", false}, Visibility{"RS", true}, Visibility{"RSS", true},
                    Visibility{"RSSH", false}, Visibility{"RSSHS", true}, Visibility{"RH", false},
                    Visibility{"RHS", false}, Visibility{"RHSS", true}, Visibility{"RSR", false},
                    Visibility{"RSRS", true}, Visibility{"RHHHRS", true}),
    [](const testing::TestParamInfo<Visibility>& info) { return std::string(info.param.calls); });

TEST_F(DriverTest, StatusReportsEachButtonBitAndThePosition) {
  Call(0);
  for (uint16_t buttons : {0, 1, 2, 4, 3, 5, 7, 0}) {
    host.mouse = {{123, 45, buttons}};
    EXPECT_EQ(Status(), (std::array<int, 3>{buttons, 123, 45})) << buttons;
  }
}

TEST_F(DriverTest, StatusShowsAPressWhereItWentDownThenTheDragWhereItWasLetGo) {
  // Given a press, a drag and its release, all between two polls,
  Call(0);
  host.mouse = {{40, 41, 0}};
  for (const machine::PointerEvent& e :
       {machine::PointerEvent{10, 11, 0}, machine::PointerEvent{20, 21, 1},
        machine::PointerEvent{30, 31, 1}, machine::PointerEvent{40, 41, 0}}) {
    m.mouse.Update(e);
  }

  // the first poll sees the press where it happened, the next the button still held where it was
  // let go, and only then is it up.
  EXPECT_EQ(Status(), (std::array{1, 20, 21}));
  EXPECT_EQ(Status(), (std::array{1, 40, 41}));
  EXPECT_EQ(Status(), (std::array{0, 40, 41}));
  EXPECT_EQ(Status(), (std::array{0, 40, 41}));
}

TEST_F(DriverTest, TapInOneBatchReachesTwoPollsAndIsCounted) {
  // Given a press and its release in the same place, arriving between two polls,
  Call(0);
  host.mouse = {{100, 50, 0}};
  m.mouse.Update({100, 50, 1});
  m.mouse.Update({100, 50, 0});

  // the first poll sees the button down where it went down, the next sees it up.
  EXPECT_EQ(Status(), (std::array{1, 100, 50}));
  EXPECT_EQ(Status(), (std::array{0, 100, 50}));

  const RegisterRecord press = Call(5, 0);
  EXPECT_EQ(press.bx, 1);
  EXPECT_EQ(press.cx, 100);
  EXPECT_EQ(press.dx, 50);
  const RegisterRecord release = Call(6, 0);
  EXPECT_EQ(release.bx, 1);
  EXPECT_EQ(release.cx, 100);
  EXPECT_EQ(release.dx, 50);
}

TEST_F(DriverTest, ManyTapsBetweenTwoPollsFoldIntoOneAndLeaveNoBacklog) {
  // Given twenty clicks on the board between two polls, then a press of the right button,
  Call(0);
  for (int i = 0; i < 20; ++i) {
    m.mouse.Update({300 + i, 200, 1});
    m.mouse.Update({300 + i, 200, 0});
  }
  host.mouse = {{5, 6, 0}};

  // the first poll sees one press where the first went down, the next the place of the last
  // release, and then the pointer as it is;
  EXPECT_EQ(Status(), (std::array{1, 300, 200}));
  EXPECT_EQ(Status(), (std::array{1, 319, 200}));
  EXPECT_EQ(Status(), (std::array{0, 5, 6}));
  // every click is still counted,
  EXPECT_EQ(Call(5, 0).bx, 20);
  // and a right press that comes now is seen at the very next poll.
  host.mouse = {{5, 6, 2}};
  EXPECT_EQ(Status(), (std::array{2, 5, 6}));
}

TEST_F(DriverTest, MotionBetweenTwoPollsShowsOnlyWhereThePointerIsNow) {
  Call(0);
  host.mouse = {{90, 91, 0}};
  for (int x = 0; x < 90; ++x) {
    m.mouse.Update({x, x + 1, 0});
  }

  EXPECT_EQ(Status(), (std::array{0, 90, 91}));
  EXPECT_FALSE(m.mouse.HasPending());
}

TEST_F(DriverTest, ButtonsLetGoByTheHostLeaveTheScreenHeldThenComeUp) {
  // Given a drag the host loses (its window lost the focus),
  Call(0);
  host.mouse = {{100, 50, 1}};
  EXPECT_EQ(Status(), (std::array{1, 100, 50}));
  m.mouse.Update({120, 60, 1});
  m.mouse.LetGo();

  // the drag goes off to the screen's far corner, still held for one poll, and is let go there,
  // where nothing of the program lies.
  EXPECT_TRUE(m.mouse.HasPending());
  EXPECT_EQ(Status(), (std::array{1, 639, 399}));
  EXPECT_EQ(Status(), (std::array{0, 639, 399}));
  EXPECT_FALSE(m.mouse.HasPending());
  const RegisterRecord release = Call(6, 0);
  EXPECT_EQ(release.bx, 1);
  EXPECT_EQ(release.cx, 639);
  EXPECT_EQ(release.dx, 399);
}

// What the host sends between polls, and what each poll answers: every report owed to a poll
// comes before anything that happened after it, so the program sees events in the order the
// player made them.
struct Step {
  enum Kind { kEvent, kLetGo, kPoll } kind;
  int x = 0;
  int y = 0;
  uint16_t buttons = 0;
};

Step Event(int x, int y, uint16_t buttons) {
  return {Step::kEvent, x, y, buttons};
}
Step LetGo() {
  return {Step::kLetGo};
}
// A poll, and the buttons and place it must answer.
Step Poll(uint16_t buttons, int x, int y) {
  return {Step::kPoll, x, y, buttons};
}

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& os, const Sequence& s) {
  return os << s.name;
}

class SequenceTest : public DriverTest, public testing::WithParamInterface<Sequence> {};

TEST_P(SequenceTest, EachPollAnswersInTheOrderThingsHappened) {
  Call(0);
  // The script's one state reaches the driver at the first poll; the steps send all the rest.
  Status();
  int poll = 0;
  for (const Step& step : GetParam().steps) {
    switch (step.kind) {
      case Step::kEvent:
        m.mouse.Update({step.x, step.y, step.buttons});
        break;
      case Step::kLetGo:
        m.mouse.LetGo();
        break;
      case Step::kPoll:
        ++poll;
        EXPECT_EQ(Status(), (std::array<int, 3>{step.buttons, step.x, step.y})) << "poll " << poll;
        break;
    }
  }
  EXPECT_FALSE(m.mouse.HasPending()) << "something is still owed after the last poll";
}

INSTANTIATE_TEST_SUITE_P(
    Driver, SequenceTest,
    testing::Values(
        // A drag let go before poll 2 owes poll 3 its end; the press that came since is next.
        Sequence{"DragEndThenANewerPress",
                 {Event(280, 170, 0), Poll(0, 280, 170), Event(280, 170, 1), Event(300, 170, 1),
                  Event(300, 170, 0), Poll(1, 280, 170), Event(262, 120, 1), Poll(1, 300, 170),
                  Poll(1, 262, 120), Poll(1, 262, 120)}},
        Sequence{"DragEndThenANewerTap",
                 {Event(326, 200, 1), Event(310, 200, 1), Event(310, 200, 0), Poll(1, 326, 200),
                  Event(326, 200, 1), Event(326, 200, 0), Poll(1, 310, 200), Poll(1, 326, 200),
                  Poll(0, 326, 200)}},
        // The right button pressed after the drag's end shows after it, not at its place.
        Sequence{"DragEndThenTheRightButton",
                 {Event(10, 10, 1), Event(20, 20, 1), Event(20, 20, 0), Poll(1, 10, 10),
                  Event(20, 20, 2), Poll(1, 20, 20), Poll(2, 20, 20)}},
        // A drag the host lost owes the far corner; a press after that comes after it.
        Sequence{"FarCornerThenANewerPress",
                 {Event(100, 50, 1), Poll(1, 100, 50), LetGo(), Event(262, 120, 1),
                  Poll(1, 639, 399), Poll(1, 262, 120)}},
        Sequence{"FarCornerThenANewerTap",
                 {Event(100, 50, 1), Poll(1, 100, 50), LetGo(), Event(262, 120, 1),
                  Event(262, 120, 0), Poll(1, 639, 399), Poll(1, 262, 120), Poll(0, 262, 120)}},
        // A press no poll has seen yet, then lost: it shows where it went down, then the corner.
        Sequence{"UnseenPressLost",
                 {Event(100, 50, 1), Event(120, 60, 1), LetGo(), Poll(1, 100, 50),
                  Poll(1, 639, 399), Poll(0, 639, 399)}},
        // A drag's end still owed when the host loses the button held beside it.
        Sequence{"DragEndThenTheOtherButtonLost",
                 {Event(10, 10, 2), Poll(2, 10, 10), Event(10, 10, 3), Event(20, 20, 3),
                  Event(20, 20, 2), Poll(3, 10, 10), LetGo(), Poll(3, 20, 20), Poll(2, 639, 399),
                  Poll(0, 639, 399)}}),
    [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

TEST_F(DriverTest, LettingGoWithNoButtonHeldChangesNothing) {
  Call(0);
  host.mouse = {{100, 50, 0}};
  EXPECT_EQ(Status(), (std::array{0, 100, 50}));
  m.mouse.LetGo();
  EXPECT_FALSE(m.mouse.HasPending());
  EXPECT_EQ(Status(), (std::array{0, 100, 50}));
}

TEST_F(DriverTest, StatusKeepsThePointerInsideTheLimits) {
  Call(0);
  Call(7, 0, 300, 100);
  Call(8, 0, 250, 50);

  for (const auto& [event, expected] :
       {std::pair{machine::PointerEvent{0, 399, 0}, std::array{0, 100, 250}},
        std::pair{machine::PointerEvent{639, 0, 2}, std::array{2, 300, 50}},
        std::pair{machine::PointerEvent{200, 150, 0}, std::array{0, 200, 150}}}) {
    host.mouse = {event};
    EXPECT_EQ(Status(), expected) << event.x << "," << event.y;
  }
  // The right button went down outside the limits: it is recorded where the pointer stood.
  const RegisterRecord press = Call(5, 1);
  EXPECT_EQ(press.bx, 1);
  EXPECT_EQ(press.cx, 300);
  EXPECT_EQ(press.dx, 50);
}

struct Placement {
  int x, y;
  int expectedX, expectedY;
};

std::ostream& operator<<(std::ostream& os, const Placement& v) {
  return os << "(" << v.x << ", " << v.y << ")";
}

class PlacementTest : public DriverTest, public testing::WithParamInterface<Placement> {};

TEST_P(PlacementTest, SetPositionIsClampedToLimitsGivenInEitherOrder) {
  // Given limits x 100..200 and y 50..150, each given with its maximum first,
  Call(0);
  Call(7, 0, 200, 100);
  Call(8, 0, 150, 50);

  Call(4, 0, GetParam().x, GetParam().y);

  EXPECT_EQ(m.mouse.X(), GetParam().expectedX);
  EXPECT_EQ(m.mouse.Y(), GetParam().expectedY);
  ASSERT_FALSE(host.placements.empty());
  EXPECT_EQ(host.placements.back().x, GetParam().expectedX);
  EXPECT_EQ(host.placements.back().y, GetParam().expectedY);
}

INSTANTIATE_TEST_SUITE_P(Driver, PlacementTest,
                         testing::Values(Placement{150, 100, 150, 100}, Placement{100, 50, 100, 50},
                                         Placement{200, 150, 200, 150}, Placement{0, 0, 100, 50},
                                         Placement{639, 399, 200, 150},
                                         Placement{-32768, 32767, 100, 150},
                                         Placement{150, -1, 150, 50}));

TEST_F(DriverTest, NewLimitsPullThePointerInside) {
  Call(0);
  Call(4, 0, 600, 300);

  Call(7, 0, 0, 100);
  EXPECT_EQ(m.mouse.X(), 100);
  Call(8, 0, 120, 110);
  EXPECT_EQ(m.mouse.Y(), 120);
}

TEST_F(DriverTest, ResetRestoresTheWholeScreenAsLimits) {
  Call(0);
  Call(7, 0, 100, 200);
  Call(8, 0, 100, 200);

  Call(0);
  Call(4, 0, 639, 0);

  EXPECT_EQ(m.mouse.X(), 639);
  EXPECT_EQ(m.mouse.Y(), 0);
}

class ButtonRecordTest : public DriverTest {
 protected:
  void SetUp() override {
    // Left pressed and released twice, right pressed, middle pressed and released under it: the
    // right button is still held.
    Call(0);
    host.mouse = {{10, 11, 1}, {20, 21, 0}, {30, 31, 1}, {40, 41, 0},
                  {50, 51, 2}, {60, 61, 6}, {70, 71, 2}};
    for (size_t i = 0; i < host.mouse.size(); ++i) {
      Status();
    }
  }
};

TEST_F(ButtonRecordTest, CountsAndLastPositionsPerButton) {
  struct Query {
    int function;
    int button;
    int count, x, y;
  };
  for (const Query& q : {Query{5, 0, 2, 30, 31}, Query{6, 0, 2, 40, 41}, Query{5, 1, 1, 50, 51},
                         Query{5, 2, 1, 60, 61}, Query{6, 2, 1, 70, 71}}) {
    const RegisterRecord out = Call(q.function, q.button);
    EXPECT_EQ(out.ax, 2) << "the buttons held now";
    EXPECT_EQ(out.bx, q.count) << q.function << "/" << q.button;
    EXPECT_EQ(out.cx, q.x) << q.function << "/" << q.button;
    EXPECT_EQ(out.dx, q.y) << q.function << "/" << q.button;
  }
  EXPECT_EQ(Call(6, 1).bx, 0) << "the right button was never released";
}

TEST_F(ButtonRecordTest, ReadingACountResetsIt) {
  for (int function : {5, 6}) {
    for (int button : {0, 1, 2}) {
      Call(function, button);
      EXPECT_EQ(Call(function, button).bx, 0) << function << "/" << button;
    }
  }
}

TEST_F(ButtonRecordTest, ResetClearsTheCounts) {
  Call(0);

  for (int function : {5, 6}) {
    for (int button : {0, 1, 2}) {
      EXPECT_EQ(Call(function, button).bx, 0) << function << "/" << button;
    }
  }
}

TEST_F(DriverTest, FunctionsThatAnswerNothingLeaveTheRegisters) {
  Call(0);
  for (const std::array<int, 4>& regs :
       {std::array{1, 7, 8, 9}, std::array{2, 7, 8, 9}, std::array{4, 7, 300, 200},
        std::array{7, 7, 10, 600}, std::array{8, 7, 10, 390}, std::array{10, 0, 0x77FF, 0x7700}}) {
    const RegisterRecord out = Call(regs[0], regs[1], regs[2], regs[3]);
    EXPECT_EQ((std::array<int, 4>{out.ax, out.bx, out.cx, out.dx}), regs) << regs[0];
  }
}

TEST(NoDriver, ResetAnswersZeroAndEveryCallLeavesTheRegisters) {
  machine_host::ScriptedHost host;
  machine::Machine m(host, machine::MachineOptions{.mouseDriverInstalled = false});

  for (int function = 0; function <= 10; ++function) {
    RegisterRecord in;
    in.ax = static_cast<int16_t>(function);
    in.bx = function == 0 ? 0 : 1;
    in.cx = 320;
    in.dx = 200;
    in.si = 5;
    RegisterRecord out;
    out.ax = 99;
    int16_t number = kMouse;

    m.CallInterrupt(number, in, out);

    EXPECT_EQ(Words(out), Words(in)) << "function " << function;
    if (function == 0) {
      EXPECT_EQ(out.ax, 0) << "no driver answers installed";
    }
  }
  EXPECT_EQ(host.polls, 0) << "function 3 reached the host";
  EXPECT_FALSE(host.pointerVisible);
  EXPECT_TRUE(host.placements.empty());
}

}  // namespace
