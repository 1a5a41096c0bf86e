// The mouse module against the driver-call log, and the end of the program without a driver.
#include <gtest/gtest.h>

#include "mouse/mouse.h"
#include "tests/program/nodriver_report.h"
#include "tests/support/scenario.h"

namespace {

using machine::PointerEvent;

// Binds a fresh machine and resets the module before each test, because pointerVisible and
// driverPresent are globals that would carry over from the test before. The host is declared ahead
// of the machine, which is built on it and must be destroyed first.
class MouseModule : public ::testing::Test {
 protected:
  void SetUp() override {
    machine::BindMachine(machine.get());
    ResetMouseModule();
  }
  void TearDown() override { machine::BindMachine(nullptr); }

  // Replaces the machine but keeps the host, so the driver-call log goes on. The binding has to be
  // renewed, as the assignment destroys the machine it named.
  void UseMachine(machine::MachineOptions options) {
    machine = std::make_unique<machine::Machine>(host, options);
    machine::BindMachine(machine.get());
  }
  std::vector<int> Calls() const { return host.DriverFunctions(); }

  host::MemoryHost host;
  std::unique_ptr<machine::Machine> machine = std::make_unique<machine::Machine>(host);
};

TEST_F(MouseModule, HideBeforeAnyShowReachesNoDriverFunction) {
  ASSERT_EQ(MousePresent(), -1);
  // The presence probe is itself a driver call; with the log cleared after it, whatever is logged
  // next comes from the hide.
  host.driverCalls.clear();
  MouseHide();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(pointerVisible, 0);
}

TEST_F(MouseModule, RepeatedShowsReachTheDriverOnceAndOneHideUndoesThem) {
  MouseShow();
  MouseShow();
  EXPECT_EQ(Calls(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(host.pointerVisible);
  MouseHide();
  EXPECT_EQ(Calls(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(host.pointerVisible);
  EXPECT_EQ(pointerVisible, 0);
}

TEST_F(MouseModule, PresenceIsProbedUntilADriverAnswers) {
  EXPECT_EQ(MousePresent(), -1);
  EXPECT_EQ(MousePresent(), -1);
  EXPECT_EQ(Calls(), (std::vector<int>{0}));

  UseMachine({.mouseDriverInstalled = false});
  ResetMouseModule();
  host.driverCalls.clear();
  // A missing driver is not remembered: three questions cost three probes, while the -1 above was
  // kept after one.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(MousePresent(), 0);
  }
  EXPECT_EQ(Calls(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(driverPresent, 0);
}

TEST_F(MouseModule, StatusDecodesTheLeftAndRightButtonsOnly) {
  struct Case {
    uint16_t bits;
    int16_t left;
    int16_t right;
  };
  // Bit 0 is the left button and bit 1 the right, each given as -1 when down. Bit 2 must not leak
  // through: 4 reads as no button and 7 the same as 3.
  for (const Case c : {Case{0, 0, 0}, Case{1, -1, 0}, Case{2, 0, -1}, Case{3, -1, -1},
                       Case{4, 0, 0}, Case{7, -1, -1}}) {
    host.mouse = {{100, 50, c.bits}};
    int16_t y = 0;
    int16_t x = 0;
    int16_t left = 5;
    int16_t right = 5;
    MouseGetStatus(y, x, left, right);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(left, c.left) << "bits " << c.bits;
    EXPECT_EQ(right, c.right) << "bits " << c.bits;
    // Release everything again for the next case.
    host.mouse = {{100, 50, 0}};
    MouseGetStatus(y, x, left, right);
  }
}

TEST_F(MouseModule, PositionIsGivenVerticalValueFirst) {
  int16_t y = 210;
  int16_t x = 325;
  MouseSetPosition(y, x);
  EXPECT_EQ(machine->mouse.X(), 325);
  EXPECT_EQ(machine->mouse.Y(), 210);
  ASSERT_EQ(host.placements.size(), 1U);
  EXPECT_EQ(host.placements[0].x, 325);
  EXPECT_EQ(host.placements[0].y, 210);
  EXPECT_EQ(y, 210);
  EXPECT_EQ(x, 325);
  // The last call is taken because a presence probe may come before it in the log. CX carries the
  // horizontal value and DX the vertical, the reverse of the parameter order.
  const RegisterRecord& call = host.driverCalls.back();
  EXPECT_EQ(call.ax, 4);
  EXPECT_EQ(call.cx, 325);
  EXPECT_EQ(call.dx, 210);
}

TEST_F(MouseModule, LimitsSetTheHorizontalRangeFirst) {
  int16_t top = 10;
  int16_t left = 20;
  int16_t bottom = 300;
  int16_t right = 400;
  MouseSetLimits(top, left, bottom, right);
  // Function 7 takes the horizontal minimum and maximum in CX and DX, function 8 the vertical
  // ones, so left and right go out before top and bottom.
  ASSERT_EQ(Calls(), (std::vector<int>{0, 7, 8}));
  EXPECT_EQ(host.driverCalls[1].cx, 20);
  EXPECT_EQ(host.driverCalls[1].dx, 400);
  EXPECT_EQ(host.driverCalls[2].cx, 10);
  EXPECT_EQ(host.driverCalls[2].dx, 300);
  EXPECT_EQ(machine->mouse.MinX(), 20);
  EXPECT_EQ(machine->mouse.MaxY(), 300);
}

TEST_F(MouseModule, CursorTypeZeroLeavesTheDefaultPointerHidden) {
  MouseShow();
  int16_t textCursor = 0;
  MouseSetCursorType(textCursor);
  EXPECT_EQ(pointerVisible, 0);
  EXPECT_FALSE(host.pointerVisible);
  // After the probe and the show come a hide (2) and a second driver reset (0). The module's flag
  // must fall with the pointer, or the MouseShow below would count as a repeat and reach no
  // driver.
  EXPECT_EQ(Calls(), (std::vector<int>{0, 1, 2, 0}));
  MouseShow();
  EXPECT_TRUE(host.pointerVisible);
}

TEST_F(MouseModule, PressAndReleaseInformationCountsAndPlaces) {
  host.mouse = {{100, 50, 1}, {120, 60, 0}};
  int16_t y = 0;
  int16_t x = 0;
  int16_t left = 0;
  int16_t right = 0;
  MouseGetStatus(y, x, left, right);
  MouseGetStatus(y, x, left, right);
  // The parameter goes in as the button number, 0 for the left, and comes back as the number of
  // presses. It is set to 0 again before the next calls, or the count would be taken as a button.
  int16_t button = 0;
  MouseGetPress(button, y, x, left, right);
  EXPECT_EQ(button, 1);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(left, 0) << "the button is up by now";
  button = 0;
  MouseGetRelease(button, y, x, left, right);
  EXPECT_EQ(button, 1);
  EXPECT_EQ(y, 60);
  EXPECT_EQ(x, 120);
  button = 0;
  MouseGetPress(button, y, x, left, right);
  EXPECT_EQ(button, 0) << "reading the count resets it";
}

TEST(StartUp, ReachesTheDriverWithResetsPlacementAndShowOnly) {
  scenario::Session run;
  std::vector<int> before;
  run.host.onPoll = [&](host::MemoryHost& h) {
    if (h.polls == 1) {
      before = h.DriverFunctions();
    }
  };
  run.SnapAt({1}).Play(scenario::Mouse().Move(325, 210).Quit());
  // The last call is the first poll itself.
  EXPECT_EQ(before, (std::vector<int>{0, 0, 0, 4, 1, 3}));
  EXPECT_TRUE(run.At(1).pointerVisible);
  EXPECT_EQ(run.machine->mouse.X(), 0) << "the script's right-button state ends the run at (0, 0)";
  ASSERT_FALSE(run.host.placements.empty());
  EXPECT_EQ(run.host.placements[0].x, 325);
  EXPECT_EQ(run.host.placements[0].y, 210);
  EXPECT_FALSE(run.host.pointerVisible) << "hidden for the exit";
}

TEST(NoDriver, TheProgramEndsBeforeDrawingAnything) {
  scenario::Session run;
  run.options.mouseDriverInstalled = false;
  run.Play(scenario::Mouse());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err.str(), kNoDriverReport);
  EXPECT_EQ(run.host.polls, 0);
  for (int y = 0; y < machine::kScreenHeight; ++y) {
    for (int x = 0; x < machine::kScreenWidth; ++x) {
      // An assertion ends the test at the first lit pixel instead of reporting one failure for
      // every pixel.
      ASSERT_EQ(run.machine->graphics.At(x, y), 0);
    }
  }
  EXPECT_EQ(run.machine->text.Read(1, 1, 80), std::string(80, ' '));
}

}  // namespace
