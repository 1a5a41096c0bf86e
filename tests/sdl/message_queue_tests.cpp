// The host's sleep on the Windows message queue, with both timers: it wakes for a message that is
// new and for one already looked at and left in the queue, and on time, never before its deadline.
#include "sdl/message_queue.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <ostream>

namespace host::sdl {
namespace {

using Woken = DisplayConnection::Woken;

}  // namespace

void PrintTo(Timer timer, std::ostream* out) {
  *out << (timer == Timer::kBest ? "the best timer" : "the coarse timer");
}

namespace {

class MessageQueueTest : public testing::TestWithParam<Timer> {
 protected:
  void SetUp() override {
    queue_ = MessageQueueConnection(GetParam());
    ASSERT_NE(queue_, nullptr);
    // A thread has a message queue once it first asks for one.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  }
  void TearDown() override {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
    }
  }
  static void Post() { ASSERT_NE(PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0), 0); }
  // Long enough that a wait which missed its message shows as a time-out, not as a wake.
  static Clock::time_point Far() { return Clock::now() + std::chrono::seconds(5); }

  std::unique_ptr<DisplayConnection> queue_;
};

TEST_P(MessageQueueTest, EndsAtItsDeadlineAndNotBefore) {
  for (const auto wait : {std::chrono::milliseconds(3), std::chrono::milliseconds(30)}) {
    const Clock::time_point until = Clock::now() + wait;
    EXPECT_EQ(queue_->Poll(until), Woken::kTimedOut);
    EXPECT_GE(Clock::now(), until) << "a wait of " << wait.count() << " ms";
  }
  EXPECT_EQ(queue_->Poll(Clock::now() - std::chrono::seconds(1)), Woken::kTimedOut);
}

TEST_P(MessageQueueTest, WakesForAMessage) {
  Post();
  EXPECT_EQ(queue_->Poll(Far()), Woken::kInput);
  EXPECT_EQ(queue_->Poll(std::nullopt), Woken::kInput);
}

// SDL's pump stops at the messages that came while it ran and leaves them for the next one.
TEST_P(MessageQueueTest, WakesForAMessageLookedAtAndLeft) {
  Post();
  MSG message;
  ASSERT_NE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE), 0);
  EXPECT_EQ(queue_->Poll(Far()), Woken::kInput);
}

INSTANTIATE_TEST_SUITE_P(Timers, MessageQueueTest, testing::Values(Timer::kBest, Timer::kCoarse),
                         [](const testing::TestParamInfo<Timer>& info) {
                           return info.param == Timer::kBest ? "Best" : "Coarse";
                         });

}  // namespace
}  // namespace host::sdl
