// The key buffer: sixteen keys in order, and what comes when it is full.
#include <gtest/gtest.h>

#include <string>

#include "machine/key_buffer.h"

namespace {

TEST(KeyBuffer, HoldsSixteenKeysInOrderAndDropsTheRest) {
  platform::KeyBuffer keys;
  for (int i = 0; i <= 16; ++i) {
    keys.Push("k" + std::to_string(i));
  }

  EXPECT_EQ(keys.Size(), 16U);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(keys.Take(), "k" + std::to_string(i));
  }
  EXPECT_EQ(keys.Take(), "") << "the 17th key should have been dropped";
}

TEST(KeyBuffer, TakingAKeyMakesRoomForOneMore) {
  platform::KeyBuffer keys;
  for (int i = 0; i < 16; ++i) {
    keys.Push("k" + std::to_string(i));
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
