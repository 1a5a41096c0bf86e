// The key buffer: sixteen keys in order, and what comes when it is full.
#include <gtest/gtest.h>

#include <string>

#include "machine/key_buffer.h"

namespace {

// Key i of a run: "k0", "k1" and so on. Appended, because GCC 12 at -O2 and above reports a false
// -Wrestrict overlap in the inlined `"k" + std::to_string(i)`.
std::string Key(int i) {
  std::string key = "k";
  key += std::to_string(i);
  return key;
}

TEST(KeyBuffer, HoldsSixteenKeysInOrderAndDropsTheRest) {
  machine::KeyBuffer keys;
  for (int i = 0; i <= 16; ++i) {
    keys.Push(Key(i));
  }

  EXPECT_EQ(keys.Size(), 16U);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(keys.Take(), Key(i));
  }
  EXPECT_EQ(keys.Take(), "") << "the 17th key should have been dropped";
}

TEST(KeyBuffer, TakingAKeyMakesRoomForOneMore) {
  machine::KeyBuffer keys;
  for (int i = 0; i < 16; ++i) {
    keys.Push(Key(i));
  }
  ASSERT_EQ(keys.Take(), "k0");

  keys.Push("late");
  keys.Push("too late");

  EXPECT_EQ(keys.Size(), 16U);
  std::string last;
  while (keys.Size() > 0) {
    last = keys.Take();
  }
  EXPECT_EQ(last, "late");
}

}  // namespace
