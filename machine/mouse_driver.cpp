// The resident mouse driver behind interrupt 33h: functions 0 to 8 and 10.
#include "machine/mouse_driver.h"

#include <algorithm>

#include "machine/machine.h"

namespace platform {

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

bool MouseDriver::TakePending() {
  bool changed = false;
  while (!pending_.empty()) {
    const PointerEvent event = pending_.front();
    pending_.pop_front();
    const int oldX = x_;
    const int oldY = y_;
    MoveTo(event.x, event.y);
    changed = changed || x_ != oldX || y_ != oldY;
    const uint16_t flipped = (event.buttons ^ buttons_) & kButtonMask;
    if (flipped == 0) {
      continue;
    }
    // A press and its release in one batch (a tap) must reach two polls: stop at this change and
    // leave the rest for the next call.
    for (int b = 0; b < kButtons; ++b) {
      if ((flipped & (1 << b)) == 0) {
        continue;
      }
      const PointerEvent at{x_, y_, 0};
      if (event.buttons & (1 << b)) {
        ++pressCount_[b];
        lastPress_[b] = at;
      } else {
        ++releaseCount_[b];
        lastRelease_[b] = at;
      }
    }
    buttons_ = event.buttons & kButtonMask;
    return true;
  }
  return changed;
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
    case 0x03:  // position and button status
      machine.host.Pump(machine, PollKind::kMouse);
      if (TakePending()) {
        machine.NoteInput();
      }
      regs.bx = Reg(buttons_);
      regs.cx = Reg(x_);
      regs.dx = Reg(y_);
      break;
    case 0x04:  // set pointer position
      MoveTo(regs.cx, regs.dx);
      // Motion queued before the placement is older than it; a button change still counts.
      std::erase_if(pending_, [this](const PointerEvent& e) {
        return (e.buttons & kButtonMask) == buttons_;
      });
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

}  // namespace platform
