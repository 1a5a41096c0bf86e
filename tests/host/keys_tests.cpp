// The key table: one entry for every key that types something, Escape's code for Escape alone,
// nothing for modifiers, and the same answer whether a key is named by usage or by code; and the
// host's own keys, which type nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "host/keys.h"

namespace {

using host::KeyBytesForCode;
using host::KeyBytesForUsage;
using host::KeyModifiers;
using host::TogglesFullscreen;

// One physical key under both of its names. The two halves of a row must belong to the same key,
// since the test below looks each up and expects identical bytes.
struct NamedKey {
  int usage;
  std::string_view code;
};

// Every key the machine's keyboard types something for, by both of its names.
constexpr NamedKey kTypingKeys[] = {
    {0x04, "KeyA"},        {0x1D, "KeyZ"},          {0x1E, "Digit1"},
    {0x27, "Digit0"},      {0x28, "Enter"},         {0x29, "Escape"},
    {0x2A, "Backspace"},   {0x2B, "Tab"},           {0x2C, "Space"},
    {0x2D, "Minus"},       {0x2F, "BracketLeft"},   {0x33, "Semicolon"},
    {0x35, "Backquote"},   {0x38, "Slash"},         {0x3A, "F1"},
    {0x43, "F10"},         {0x45, "F12"},           {0x46, "PrintScreen"},
    {0x48, "Pause"},       {0x49, "Insert"},        {0x4A, "Home"},
    {0x4B, "PageUp"},      {0x4C, "Delete"},        {0x4D, "End"},
    {0x4E, "PageDown"},    {0x4F, "ArrowRight"},    {0x50, "ArrowLeft"},
    {0x51, "ArrowDown"},   {0x52, "ArrowUp"},       {0x54, "NumpadDivide"},
    {0x58, "NumpadEnter"}, {0x59, "Numpad1"},       {0x5D, "Numpad5"},
    {0x62, "Numpad0"},     {0x63, "NumpadDecimal"}, {0x87, "IntlRo"},
    {0x89, "IntlYen"},     {0x8A, "Convert"},       {0x65, "ContextMenu"},
    {0x88, "KanaMode"},
};

// Looks up each row by usage and by code under eight modifier sets: none, Shift, Ctrl and Alt,
// each with Num Lock off and on.
TEST(Keys, EveryTypingKeyGivesOneEntryAndOnlyEscapeGivesEscape) {
  for (const NamedKey& key : kTypingKeys) {
    for (const bool numLock : {false, true}) {
      // The type is spelled out in each element because a loop over a braced list must deduce one
      // element type, which bare braces cannot give.
      for (const host::KeyModifiers mods : {host::KeyModifiers{.numLock = numLock},
                                            host::KeyModifiers{.shift = true, .numLock = numLock},
                                            host::KeyModifiers{.ctrl = true, .numLock = numLock},
                                            host::KeyModifiers{.alt = true, .numLock = numLock}}) {
        SCOPED_TRACE(std::string(key.code) + (numLock ? " num lock" : ""));
        const std::string bytes = host::KeyBytesForUsage(key.usage, mods);
        // A failure here does not stop the test; reading bytes[0] further down stays defined, as
        // an empty std::string yields a zero character there.
        EXPECT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, host::KeyBytesForCode(key.code, mods));
        // Comparing the two truths checks both directions: Escape must give exactly this one byte
        // whatever the modifiers, and another key must never give it.
        EXPECT_EQ(bytes == "\x1B", key.code == "Escape");
        // Nothing may start with Escape's code: the program would end on a function key.
        EXPECT_TRUE(bytes == "\x1B" || bytes[0] != '\x1B');
      }
    }
  }
}

TEST(Keys, ControlWithABracketIsNoEscape) {
  // Ctrl turns C (0x43) into 0x03 by keeping the low five bits; the same step on the bracket
  // (0x5B) would give 0x1B, Escape's code, so the bracket has to stay itself.
  EXPECT_EQ(host::KeyBytesForCode("BracketLeft", {.ctrl = true}), "[");
}

// Usages 0x39, 0x47 and 0x53 each lie directly between two typing keys, such as 0x38 Slash and
// 0x3A F1, so a lookup that treats neighbours as one unbroken run fails here.
TEST(Keys, ModifiersLocksAndUnknownKeysTypeNothing) {
  for (const int usage :
       {0x39, 0x47, 0x53, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0x00, 0xFF}) {
    EXPECT_EQ(host::KeyBytesForUsage(usage, {}), "") << usage;
  }
  for (const std::string_view code : {"ShiftLeft", "ControlRight", "AltLeft", "MetaLeft",
                                      "CapsLock", "NumLock", "ScrollLock", ""}) {
    EXPECT_EQ(host::KeyBytesForCode(code, {}), "") << code;
  }
}

// The two lookups are independent: with Alt held, Enter toggles fullscreen and yet still has "\r"
// as its bytes. A caller that wants only the toggle must ask TogglesFullscreen first.
TEST(Keys, F11AndAltWithEnterAreTheHostsAndEnterAloneStillTypes) {
  constexpr int kF11 = 0x44;
  constexpr int kEnter = 0x28;
  constexpr int kNumpadEnter = 0x58;
  const std::pair<std::string_view, host::KeyModifiers> all[] = {
      {"none", {}},
      {"Shift", {.shift = true}},
      {"Ctrl", {.ctrl = true}},
      {"Alt", {.alt = true}},
      {"Shift Alt", {.shift = true, .alt = true}},
      {"Ctrl Alt", {.ctrl = true, .alt = true}},
      {"Num Lock", {.numLock = true}},
      {"Caps Lock", {.capsLock = true}},
  };
  for (const auto& [name, mods] : all) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(host::TogglesFullscreen(kF11, mods));
    EXPECT_EQ(host::KeyBytesForUsage(kF11, mods), "");
    EXPECT_EQ(host::KeyBytesForCode("F11", mods), "");
    for (const int enter : {kEnter, kNumpadEnter}) {
      // The expected value is the Alt flag itself, so Alt, Shift Alt and Ctrl Alt must toggle and
      // the other five sets must not.
      EXPECT_EQ(host::TogglesFullscreen(enter, mods), mods.alt) << enter;
      EXPECT_EQ(host::KeyBytesForUsage(enter, mods), "\r") << enter;
    }
    // Only Enter goes with Alt: the keys around it, the other function keys and Escape type on.
    for (const int other : {0x04, 0x2C, 0x29, 0x2A, 0x43, 0x45, 0x57, 0x59}) {
      // Guards against off-by-one matches: 0x43 and 0x45 flank F11 at 0x44, 0x57 and 0x59 flank
      // the keypad's Enter at 0x58, and 0x29 follows Enter at 0x28.
      EXPECT_FALSE(host::TogglesFullscreen(other, mods)) << other;
    }
  }
}

struct Typed {
  std::string_view code;
  host::KeyModifiers mods;
  // A view carries its own length, which the rows starting with a zero byte need: built from the
  // bare literal, it would end at that zero and be empty.
  std::string_view bytes;
};

// Shift and Caps Lock cancel out on letters, and Caps Lock leaves digits alone. Without Num Lock,
// keypad 7, 8 and the decimal key give the bytes of Home, ArrowUp and Delete, while 5 stays a
// digit. Keys without a character of their own give two bytes, a zero and then a code.
TEST(Keys, CharactersCodesAndScanCodesAsTheMachineHasThem) {
  const Typed cases[] = {
      {"KeyA", {}, "a"},
      {"KeyA", {.shift = true}, "A"},
      {"KeyA", {.capsLock = true}, "A"},
      {"KeyA", {.shift = true, .capsLock = true}, "a"},
      {"KeyC", {.ctrl = true}, "\x03"},
      {"KeyZ", {.ctrl = true}, "\x1A"},
      {"Digit2", {.shift = true}, "@"},
      {"Digit2", {.capsLock = true}, "2"},
      {"Enter", {}, "\r"},
      {"ArrowUp", {}, "\x1E"},
      {"ArrowDown", {}, "\x1F"},
      {"ArrowLeft", {}, "\x1D"},
      {"ArrowRight", {}, "\x1C"},
      {"Home", {}, "\x0B"},
      {"Delete", {}, "\x7F"},
      {"F1", {}, std::string_view("\0\x62", 2)},
      {"F12", {}, std::string_view("\0\x53", 2)},
      {"Numpad7", {.numLock = true}, "7"},
      {"Numpad7", {}, "\x0B"},
      {"Numpad8", {}, "\x1E"},
      {"Numpad5", {}, "5"},
      {"NumpadDecimal", {}, "\x7F"},
      {"Numpad3", {}, std::string_view("\0\x36", 2)},
  };
  for (const Typed& c : cases) {
    EXPECT_EQ(host::KeyBytesForCode(c.code, c.mods), c.bytes) << c.code;
  }
}

}  // namespace
