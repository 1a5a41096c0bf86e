// The pointer as a host hands it to the driver: which presses and releases the program is to see,
// what a focus change ends, and hovering held back. It decides only; the host turns its events
// into calls here and carries out the rest (capture, motion hints, asking where the pointer is).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/layout.h"
#include "host/moments.h"
#include "machine/mouse_driver.h"

namespace host {

// Where the tracker's pointer states go: the machine's driver, or a test's record.
class PointerSink {
 public:
  virtual void Send(const machine::PointerEvent& state) = 0;
  // The buttons the program sees held are let go where nothing lies (the focus went).
  virtual void LetGo() = 0;

 protected:
  ~PointerSink() = default;
};

class DriverSink final : public PointerSink {
 public:
  explicit DriverSink(machine::MouseDriver& driver) : driver_(driver) {}
  void Send(const machine::PointerEvent& state) override { driver_.Update(state); }
  void LetGo() override { driver_.LetGo(); }

 private:
  machine::MouseDriver& driver_;
};

class ButtonTracker {
 public:
  // The longest a hovering pointer's place waits before it reaches the driver; zero sends every
  // motion at once.
  void SetHoverInterval(Clock::duration interval) { hoverInterval_ = interval; }

  // The buttons the program sees held.
  uint16_t Held() const { return held_; }

  // The pointer moved to `at`. A drag reaches the sink at once, so that it slides every tile it
  // crosses; a pointer with no button held changes nothing the program does but where it is, so
  // that waits until HoverDue.
  void Motion(PointerSink& sink, ScreenPoint at);
  bool HoverDue(Clock::time_point now) const {
    return hoverOwed_ && now - lastHover_ >= hoverInterval_;
  }
  // While hover waits: the moment it is due.
  std::optional<Clock::time_point> NextMoment() const;
  // Sends the hover owed: at `nowAt` when the host could ask where the pointer is now, else where
  // the last motion left it.
  void SendHover(PointerSink& sink, std::optional<ScreenPoint> nowAt, Clock::time_point now);

  // The display server's own word on a button event, handed over before the toolkit's: where it
  // happened, which the toolkit may have got wrong, and that a press happened, which the toolkit
  // swallows when it still thinks the button down from before the focus went.
  void ServerSaw(uint16_t button, bool press, ScreenPoint at);
  // A press or release of one button (0: one the driver does not know) as the toolkit reports it. A
  // release of a button the program does not see held (its press never reached the program, or the
  // focus change ended it) does nothing, unless the server saw a press the toolkit swallowed: then
  // it is that whole click.
  void Button(PointerSink& sink, uint16_t button, bool press, ScreenPoint at,
              Clock::time_point now);
  // The state of all the buttons at `at`, for a host whose events carry it (the page): each
  // change as a press or release, then the motion.
  void State(PointerSink& sink, ScreenPoint at, uint16_t buttons, Clock::time_point now);

  // The window lost the focus: the release of what is held may never come, and the program must
  // neither think a button stuck nor carry out what lies under the pointer when it does.
  void FocusLost(PointerSink& sink);

 private:
  void SendPointer(PointerSink& sink, ScreenPoint at);

  uint16_t held_ = 0;
  ScreenPoint pointer_{machine::kScreenWidth / 2, machine::kScreenHeight / 2};
  // The buttons the device last said were down (State only); the program may see fewer.
  uint16_t device_ = 0;

  // The place the server gave the next toolkit event of `placedButton_`.
  uint16_t placedButton_ = 0;
  ScreenPoint placed_;
  // Presses the server saw whose toolkit press has not come, and where the last went down.
  uint16_t serverPressed_ = 0;
  ScreenPoint serverPressAt_;

  Clock::duration hoverInterval_{};
  bool hoverOwed_ = false;
  Clock::time_point lastHover_;
};

}  // namespace host
