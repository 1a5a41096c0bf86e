// The services the program calls, bound to a machine: keys, text and drawing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "machine/services.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/machine_host.h"

namespace {

using machine_fixture::CountOf;
using machine_fixture::kAllPixels;
using machine_fixture::kCircled1;

// A host that refuses to be pumped for keys again and again: a PollKey that waited for a
// key would loop here, and fails instead of hanging.
class NoWaitHost : public machine_host::ScriptedHost {
 public:
  void Pump(machine::Machine& machine, machine::PollKind kind) override {
    if (kind == machine::PollKind::kKeyboard && keyPolls >= 100) {
      throw std::runtime_error("PollKey kept polling");
    }
    machine_host::ScriptedHost::Pump(machine, kind);
  }
};

class ServicesTest : public testing::Test {
 protected:
  void SetUp() override { machine::BindMachine(&m); }
  void TearDown() override { machine::BindMachine(nullptr); }

  NoWaitHost host;
  machine::Machine m{host};
};

TEST_F(ServicesTest, PollKeyAnswersAtOnceWhenNoKeyIsWaiting) {
  EXPECT_EQ(PollKey(), "");
  EXPECT_EQ(host.keyPolls, 1);
  EXPECT_FALSE(m.Recorded().Did(machine::Activity::kGotInput));
}

TEST_F(ServicesTest, PollKeyReturnsEachKeyOnceInOrder) {
  m.keys.Push("a");
  m.keys.Push("\r");
  host.keys.emplace(0, "z");

  EXPECT_EQ(PollKey(), "a");
  EXPECT_TRUE(m.Recorded().Did(machine::Activity::kGotInput));
  EXPECT_EQ(PollKey(), "\r");
  EXPECT_EQ(PollKey(), "z");
  EXPECT_EQ(PollKey(), "");
}

TEST_F(ServicesTest, ClearScreenBlanksBothLayersAndHomesTheCursor) {
  FillBox(0, 0, 639, 399, 12);
  WriteText(10, 10, std::string("Hello") + kCircled1);

  ClearScreen();

  EXPECT_EQ(CountOf(m.graphics, 0), kAllPixels);
  for (int row = 1; row <= machine::kTextRows; ++row) {
    EXPECT_EQ(m.text.Read(row, 1, 80), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(m.text.CursorRow(), 1);
  EXPECT_EQ(m.text.CursorColumn(), 1);
}

TEST_F(ServicesTest, WriteTextWritesAndMovesTheCursor) {
  WriteText(4, 20, "SCORE");

  EXPECT_EQ(m.text.Read(4, 20, 5), "SCORE");
  EXPECT_EQ(m.text.CursorRow(), 5);
  EXPECT_EQ(m.text.CursorColumn(), 1);
}

TEST_F(ServicesTest, LineWithoutAColourTakesTheTextColour) {
  SetTextColour(4);
  DrawLine(10, 10, 20, 10);
  SetTextColour(13);  // only three bits of a text colour exist
  DrawLine(10, 20, 20, 20);

  EXPECT_EQ(m.graphics.At(15, 10), 4);
  EXPECT_EQ(m.graphics.At(15, 20), 5);
}

TEST_F(ServicesTest, GraphicsColourNumbersWrapToSixteen) {
  DrawLine(0, 0, 5, 0, 17);
  SetPixel(0, 5, -1);
  DrawBox(0, 10, 5, 15, 35);
  FillBox(20, 20, 25, 25, 7);
  FillBox(20, 20, 25, 25, 16);
  DrawBox(100, 100, 120, 120, 2);
  FloodFill(110, 110, 18);

  EXPECT_EQ(m.graphics.At(3, 0), 1);
  EXPECT_EQ(m.graphics.At(0, 5), 15);
  EXPECT_EQ(m.graphics.At(0, 12), 3);
  EXPECT_EQ(m.graphics.At(22, 22), 0);
  // Filled in colour 2, the fill stops at the colour-2 outline.
  EXPECT_EQ(m.graphics.At(110, 110), 2);
  EXPECT_EQ(m.graphics.At(50, 50), 0);
}

}  // namespace
