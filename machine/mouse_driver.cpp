// The resident mouse driver behind interrupt 33h: functions 0 to 8 and 10.
#include "machine/mouse_driver.h"

#include <algorithm>

#include "machine/machine.h"

namespace machine {

namespace {

constexpr int kButtons = 3;

int16_t Reg(int v) {
  return static_cast<int16_t>(v);
}

}  // namespace

void MouseDriver::SetVisibility(Machine& machine, int visibility) {
  const bool wasVisible = PointerVisible();
  visibility_ = visibility;
  if (wasVisible != PointerVisible()) {
    machine.host.PointerVisibilityChanged(PointerVisible());
  }
}

void MouseDriver::MoveTo(int x, int y) {
  x_ = std::clamp(x, minX_, maxX_);
  y_ = std::clamp(y, minY_, maxY_);
}

void MouseDriver::Reset(Machine& machine) {
  SetVisibility(machine, -1);
  minX_ = 0;
  maxX_ = kScreenWidth - 1;
  minY_ = 0;
  maxY_ = kScreenHeight - 1;
  MoveTo(x_, y_);
  pressCount_.fill(0);
  releaseCount_.fill(0);
  lastPress_.fill({});
  lastRelease_.fill({});
}

void MouseDriver::Count(uint16_t pressed, uint16_t released, int x, int y) {
  const PointerEvent at{std::clamp(x, minX_, maxX_), std::clamp(y, minY_, maxY_), 0};
  for (int b = 0; b < kButtons; ++b) {
    if ((pressed & (1 << b)) != 0) {
      ++pressCount_[b];
      lastPress_[b] = at;
    }
    if ((released & (1 << b)) != 0) {
      ++releaseCount_[b];
      lastRelease_[b] = at;
    }
  }
}

void MouseDriver::Update(const PointerEvent& state) {
  const uint16_t buttons = state.buttons & kButtonMask;
  const auto pressed = static_cast<uint16_t>(buttons & ~current_.buttons);
  const auto released = static_cast<uint16_t>(current_.buttons & ~buttons);
  Count(pressed, released, state.x, state.y);
  if (pressed != 0) {
    if (pressed_ == 0) {
      pressAt_ = state;
    }
    pressed_ |= pressed;
  }
  if ((released & pressed_) != 0) {
    tapped_ |= released & pressed_;
    releaseAt_ = state;
  }
  current_ = {state.x, state.y, buttons};
}

void MouseDriver::LetGo() {
  const uint16_t held = current_.buttons;
  if (held == 0 && tapped_ == 0) {
    return;
  }
  Count(0, held, maxX_, maxY_);
  const PointerEvent corner{maxX_, maxY_, 0};
  if (pressed_ != 0) {
    // A press not yet reported still shows where it went down; the far corner is where it ends.
    tapped_ |= held;
  } else {
    // After whatever is owed already, the buttons show held at the far corner for one poll, as
    // if pressed and let go there; a press that comes before that poll folds in after it.
    pressed_ = held;
    pressAt_ = corner;
    tapped_ = held;
  }
  releaseAt_ = corner;
  current_ = corner;
}

bool MouseDriver::HasPending() const {
  return pressed_ != 0 || heldOwed_ || std::clamp(current_.x, minX_, maxX_) != x_ ||
         std::clamp(current_.y, minY_, maxY_) != y_ || current_.buttons != buttons_;
}

PointerEvent MouseDriver::TakeReport() {
  if (heldOwed_) {
    // What was owed happened before any press since, which shows at the poll after.
    heldOwed_ = false;
    return {held_.x, held_.y,
            static_cast<uint16_t>(held_.buttons | (current_.buttons & ~pressed_))};
  }
  if (pressed_ == 0) {
    return current_;
  }
  const PointerEvent report{pressAt_.x, pressAt_.y,
                            static_cast<uint16_t>(current_.buttons | pressed_)};
  if (tapped_ != 0 && (releaseAt_.x != pressAt_.x || releaseAt_.y != pressAt_.y)) {
    held_ = {releaseAt_.x, releaseAt_.y, static_cast<uint16_t>(current_.buttons | tapped_)};
    heldOwed_ = true;
  }
  pressed_ = 0;
  tapped_ = 0;
  return report;
}

void MouseDriver::Handle(Machine& machine, RegisterRecord& regs) {
  switch (regs.ax) {
    case 0x00:  // reset and status
      Reset(machine);
      regs.ax = -1;
      regs.bx = 2;
      break;
    case 0x01:  // show pointer
      if (visibility_ < 0) {
        SetVisibility(machine, visibility_ + 1);
      }
      break;
    case 0x02:  // hide pointer
      SetVisibility(machine, visibility_ - 1);
      break;
    case 0x03: {  // position and button status
      machine.host.Pump(machine, PollKind::kMouse);
      const PointerEvent report = TakeReport();
      const int oldX = x_;
      const int oldY = y_;
      const uint16_t oldButtons = buttons_;
      MoveTo(report.x, report.y);
      buttons_ = report.buttons;
      if (x_ != oldX || y_ != oldY || buttons_ != oldButtons) {
        machine.NoteInput();
      }
      regs.bx = Reg(buttons_);
      regs.cx = Reg(x_);
      regs.dx = Reg(y_);
      break;
    }
    case 0x04:  // set pointer position
      MoveTo(regs.cx, regs.dx);
      // The host's pointer is taken to be here until it moves again.
      current_.x = x_;
      current_.y = y_;
      machine.host.PointerPlaced(x_, y_);
      break;
    case 0x05:    // button press information
    case 0x06: {  // button release information
      const bool press = regs.ax == 0x05;
      regs.ax = Reg(buttons_);
      const int b = regs.bx;
      if (b < 0 || b >= kButtons) {
        regs.bx = 0;
        break;
      }
      auto& count = press ? pressCount_ : releaseCount_;
      const PointerEvent& at = press ? lastPress_[b] : lastRelease_[b];
      regs.bx = Reg(count[b]);
      regs.cx = Reg(at.x);
      regs.dx = Reg(at.y);
      count[b] = 0;
      break;
    }
    case 0x07:  // horizontal range
      minX_ = std::min(regs.cx, regs.dx);
      maxX_ = std::max(regs.cx, regs.dx);
      MoveTo(x_, y_);
      break;
    case 0x08:  // vertical range
      minY_ = std::min(regs.cx, regs.dx);
      maxY_ = std::max(regs.cx, regs.dx);
      MoveTo(x_, y_);
      break;
    case 0x0A:  // text pointer masks
      // This machine shows its pointer over the graphics only; a text pointer has nowhere to go.
      break;
    default:
      break;
  }
}

}  // namespace machine
