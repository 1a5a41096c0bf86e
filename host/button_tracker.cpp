// The pointer's rules that every host shares: presses, releases, focus changes and hovering.
#include "host/button_tracker.h"

#include <array>

namespace host {

namespace {

constexpr std::array<uint16_t, 3> kButtonBits = {static_cast<uint16_t>(machine::Button::kLeft),
                                                 static_cast<uint16_t>(machine::Button::kRight),
                                                 static_cast<uint16_t>(machine::Button::kMiddle)};

uint16_t Without(uint16_t bits, uint16_t bit) {
  return static_cast<uint16_t>(bits & ~bit);
}

}  // namespace

void ButtonTracker::SendPointer(PointerSink& sink, ScreenPoint at) {
  pointer_ = at;
  sink.Send({at.x, at.y, held_});
}

void ButtonTracker::Motion(PointerSink& sink, ScreenPoint at) {
  if (held_ != 0) {
    SendPointer(sink, at);
    return;
  }
  pointer_ = at;
  hoverOwed_ = true;
}

std::optional<Clock::time_point> ButtonTracker::NextMoment() const {
  if (!hoverOwed_) {
    return std::nullopt;
  }
  return lastHover_ + hoverInterval_;
}

void ButtonTracker::SendHover(PointerSink& sink, std::optional<ScreenPoint> nowAt,
                              Clock::time_point now) {
  hoverOwed_ = false;
  lastHover_ = now;
  SendPointer(sink, nowAt.value_or(pointer_));
}

void ButtonTracker::ServerSaw(uint16_t button, bool press, ScreenPoint at) {
  placedButton_ = button;
  placed_ = at;
  if (press) {
    serverPressed_ |= button;
    serverPressAt_ = at;
  }
}

void ButtonTracker::Button(PointerSink& sink, uint16_t button, bool press, ScreenPoint at,
                           Clock::time_point now) {
  if (placedButton_ == button) {
    at = placed_;
  }
  placedButton_ = 0;
  if (button == 0) {
    return;
  }
  const bool swallowed = (serverPressed_ & button) != 0;
  serverPressed_ = Without(serverPressed_, button);
  // Button changes are never held back, and the motion before one comes first.
  if (hoverOwed_) {
    SendHover(sink, std::nullopt, now);
  }
  if (press) {
    held_ |= button;
  } else if ((held_ & button) != 0) {
    held_ = Without(held_, button);
  } else if (swallowed) {
    held_ |= button;
    SendPointer(sink, serverPressAt_);
    held_ = Without(held_, button);
  } else {
    return;
  }
  SendPointer(sink, at);
}

void ButtonTracker::State(PointerSink& sink, ScreenPoint at, uint16_t buttons,
                          Clock::time_point now) {
  const auto changed = static_cast<uint16_t>(buttons ^ device_);
  device_ = buttons;
  for (const uint16_t bit : kButtonBits) {
    if ((changed & bit) != 0) {
      Button(sink, bit, (buttons & bit) != 0, at, now);
    }
  }
  if (at.x != pointer_.x || at.y != pointer_.y) {
    Motion(sink, at);
  }
}

void ButtonTracker::FocusLost(PointerSink& sink) {
  // A press the toolkit swallowed ends here too: its release comes after the focus change.
  serverPressed_ = 0;
  if (held_ == 0) {
    return;
  }
  held_ = 0;
  sink.LetGo();
}

}  // namespace host
