// Keys where the host reads the keyboard itself (Wayland): the evdev codes to the key table's
// usages, and the repeats of a held key.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "host/keys.h"
#include "sdl/evdev_keys.h"
#include "sdl/key_repeat.h"

namespace {

using host::KeyModifiers;
using host::sdl::KeyRepeat;
using host::sdl::UsageForEvdev;
using std::chrono::milliseconds;

struct EvdevKey {
  uint32_t code;
  int usage;
};

// The keys whose codes and usages follow different orders, and the ends of each run.
constexpr EvdevKey kKeys[] = {
    {1, 0x29},   {2, 0x1E},   {11, 0x27},  {16, 0x14},  {30, 0x04},  {44, 0x1D},
    {50, 0x10},  {28, 0x28},  {57, 0x2C},  {59, 0x3A},  {68, 0x43},  {87, 0x44},
    {88, 0x45},  {86, 0x64},  {89, 0x87},  {124, 0x89}, {92, 0x8A},  {94, 0x8B},
    {96, 0x58},  {71, 0x5F},  {82, 0x62},  {99, 0x46},  {119, 0x48}, {102, 0x4A},
    {107, 0x4D}, {103, 0x52}, {108, 0x51}, {111, 0x4C}, {93, 0x88},  {127, 0x65},
};

TEST(EvdevKeys, CodesGiveTheUsagesOfTheSamePlaces) {
  for (const EvdevKey& key : kKeys) {
    EXPECT_EQ(UsageForEvdev(key.code), key.usage) << "evdev code " << key.code;
  }
}

TEST(EvdevKeys, ModifiersLocksAndUnknownCodesTypeNothing) {
  // No key, Ctrl, Shift, Alt, Caps Lock, Num Lock, the Windows key, a code past every keyboard's.
  for (const uint32_t code : {0U, 29U, 42U, 54U, 56U, 58U, 69U, 125U, 600U}) {
    EXPECT_EQ(UsageForEvdev(code), 0) << "evdev code " << code;
  }
}

// Every key that types something on the machine can be typed from a Linux keyboard, but the one
// beside Enter on an ISO board: Linux gives it the backslash key's code.
TEST(EvdevKeys, EveryTypingKeyHasACode) {
  std::set<int> reached;
  for (uint32_t code = 0; code < 256; ++code) {
    reached.insert(UsageForEvdev(code));
  }
  constexpr int kIntlHash = 0x32;
  for (int usage = 1; usage < 256; ++usage) {
    if (usage != kIntlHash && !host::KeyBytesForUsage(usage, KeyModifiers{}).empty()) {
      EXPECT_TRUE(reached.contains(usage)) << "usage " << usage;
    }
  }
  EXPECT_TRUE(reached.contains(0x44)) << "F11, the host's own key";
}

using host::Clock;
const Clock::time_point kT0{};

Clock::time_point At(int ms) {
  return kT0 + milliseconds(ms);
}

TEST(KeyRepeat, FirstAfterTheDelayThenAtTheRate) {
  KeyRepeat repeat;
  repeat.Configure(25, milliseconds(400));
  repeat.Press(30, true, At(0));
  EXPECT_EQ(repeat.NextMoment(), At(400));
  EXPECT_EQ(repeat.TakeDue(At(399)), 0);
  EXPECT_EQ(repeat.TakeDue(At(400)), 1);
  EXPECT_EQ(repeat.NextMoment(), At(440));
  // Looked at late, every repeat due is counted once, and the next keeps its phase.
  EXPECT_EQ(repeat.TakeDue(At(530)), 3);
  EXPECT_EQ(repeat.TakeDue(At(530)), 0);
  EXPECT_EQ(repeat.NextMoment(), At(560));
}

struct RepeatCase {
  const char* what;
  void (*act)(KeyRepeat&);
  std::optional<uint32_t> key;
};

const RepeatCase kRepeatCases[] = {
    {"the repeating key let go", [](KeyRepeat& r) { r.Release(30); }, std::nullopt},
    {"another key let go", [](KeyRepeat& r) { r.Release(31); }, 30},
    {"a newer key pressed", [](KeyRepeat& r) { r.Press(31, true, At(100)); }, 31},
    {"a modifier pressed", [](KeyRepeat& r) { r.Press(42, false, At(100)); }, 30},
    {"the focus gone", [](KeyRepeat& r) { r.Stop(); }, std::nullopt},
    {"repeats switched off", [](KeyRepeat& r) { r.Configure(0, milliseconds(400)); }, std::nullopt},
};

TEST(KeyRepeat, WhichKeyRepeatsAfter) {
  for (const RepeatCase& c : kRepeatCases) {
    KeyRepeat repeat;
    repeat.Configure(25, milliseconds(400));
    repeat.Press(30, true, At(0));
    c.act(repeat);
    EXPECT_EQ(repeat.Key(), c.key) << c.what;
    EXPECT_EQ(repeat.NextMoment().has_value(), c.key.has_value()) << c.what;
  }
}

TEST(KeyRepeat, ANewerPressStartsItsOwnDelay) {
  KeyRepeat repeat;
  repeat.Configure(30, milliseconds(500));
  repeat.Press(30, true, At(0));
  EXPECT_EQ(repeat.TakeDue(At(600)), 4);
  repeat.Press(31, true, At(610));
  EXPECT_EQ(repeat.TakeDue(At(1000)), 0);
  EXPECT_EQ(repeat.NextMoment(), At(1110));
}

TEST(KeyRepeat, NoRateRepeatsNothing) {
  KeyRepeat repeat;
  repeat.Configure(0, milliseconds(0));
  repeat.Press(30, true, At(0));
  EXPECT_EQ(repeat.TakeDue(At(10'000)), 0);
  EXPECT_FALSE(repeat.NextMoment());
}

}  // namespace
