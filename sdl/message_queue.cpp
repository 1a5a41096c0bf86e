// Sleeping on the message queue until a message comes or the host's waitable timer fires.
#include "sdl/message_queue.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

#include <algorithm>
#include <chrono>

namespace host::sdl {

namespace {

// Windows 10 1803 and later know this flag; older ones refuse the timer that asks for it. MinGW's
// headers do not name it yet.
constexpr DWORD kHighResolution = 0x00000002;

// A wait this short, at the default 15.6 ms tick, would end late by a large part of itself: the
// clock's next hundredth, or its next change when it runs at a steady period, 100 ms at most.
constexpr Clock::duration kShortWait = std::chrono::milliseconds(100);

// The system's timer at 1 ms for as long as it lives, where `raise` says so.
class RaisedResolution {
 public:
  explicit RaisedResolution(bool raise) : raised_(raise && timeBeginPeriod(1) == TIMERR_NOERROR) {}
  ~RaisedResolution() {
    if (raised_) {
      timeEndPeriod(1);
    }
  }
  RaisedResolution(const RaisedResolution&) = delete;
  RaisedResolution& operator=(const RaisedResolution&) = delete;

 private:
  bool raised_;
};

class MessageQueue final : public DisplayConnection {
 public:
  MessageQueue(HANDLE timer, bool precise) : timer_(timer), precise_(precise) {}
  ~MessageQueue() override { CloseHandle(timer_); }
  MessageQueue(const MessageQueue&) = delete;
  MessageQueue& operator=(const MessageQueue&) = delete;

  bool Waitable() const override { return true; }
  // Windows folds a mouse's moves into one message until the queue is read.
  bool SendsEveryMotion() const override { return false; }
  // The wait counts the messages already in the queue, which SDL's pump may have left there, as
  // well as those that come.
  Queue Settle() override { return Queue::kSettled; }

  Woken Poll(std::optional<Clock::time_point> until) override {
    if (!until) {
      return Ended(
          MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE), 0);
    }
    if (!Arm(*until)) {
      return Woken::kFailed;
    }
    const RaisedResolution raised(!precise_ && *until - Clock::now() <= kShortWait);
    return Ended(
        MsgWaitForMultipleObjectsEx(1, &timer_, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE), 1);
  }

  bool Sleep(Clock::time_point until) override {
    if (!Arm(until)) {
      return true;
    }
    const RaisedResolution raised(!precise_ && until - Clock::now() <= kShortWait);
    WaitForSingleObject(timer_, INFINITE);
    return true;
  }

 private:
  // Due in a relative time, counted in 100 ns, which the system clock's steps do not move.
  bool Arm(Clock::time_point until) {
    const int64_t ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(
            until - Clock::now())
            .count();
    LARGE_INTEGER due;
    due.QuadPart = -std::max<int64_t>(1, ticks);
    return SetWaitableTimer(timer_, &due, 0, nullptr, nullptr, FALSE) != 0;
  }

  // What ended a wait on `handles` handles (the timer, or none) and the queue.
  static Woken Ended(DWORD result, DWORD handles) {
    if (result == WAIT_FAILED) {
      return Woken::kFailed;
    }
    return handles == 1 && result == WAIT_OBJECT_0 ? Woken::kTimedOut : Woken::kInput;
  }

  HANDLE timer_;
  bool precise_;
};

}  // namespace

std::unique_ptr<DisplayConnection> MessageQueueConnection(Timer timer) {
  HANDLE handle = nullptr;
  bool precise = false;
  if (timer == Timer::kBest) {
    handle = CreateWaitableTimerExW(nullptr, nullptr, kHighResolution, TIMER_ALL_ACCESS);
    precise = handle != nullptr;
  }
  if (handle == nullptr) {
    handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
  }
  if (handle == nullptr) {
    return nullptr;
  }
  return std::make_unique<MessageQueue>(handle, precise);
}

}  // namespace host::sdl
