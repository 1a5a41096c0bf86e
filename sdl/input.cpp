// Input: buttons, motion and keys into the machine; focus, capture and the window's own events.
#include "sdl/input.h"

#include <algorithm>
#include <string>

#include "hosts/keys.h"
#include "sdl/report.h"

namespace host::sdl {

namespace {

// The longest a hovering pointer's position waits before it reaches the driver.
constexpr Clock::duration kHoverLook = std::chrono::milliseconds(50);

uint16_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return static_cast<uint16_t>(machine::Button::kLeft);
    case SDL_BUTTON_RIGHT:
      return static_cast<uint16_t>(machine::Button::kRight);
    case SDL_BUTTON_MIDDLE:
      return static_cast<uint16_t>(machine::Button::kMiddle);
    default:
      return 0;
  }
}

uint16_t Without(uint16_t bits, uint16_t bit) {
  return static_cast<uint16_t>(bits & ~bit);
}

KeyModifiers ModifiersOf(uint16_t mod) {
  return {.shift = (mod & KMOD_SHIFT) != 0,
          .ctrl = (mod & KMOD_CTRL) != 0,
          .alt = (mod & KMOD_ALT) != 0,
          .numLock = (mod & KMOD_NUM) != 0,
          .capsLock = (mod & KMOD_CAPS) != 0};
}

}  // namespace

void Input::QueuePointer(machine::Machine& machine, int windowX, int windowY) {
  const ScreenPoint at = ScreenPointAt(video_.WindowLayout(), windowX, windowY);
  pointerX_ = at.x;
  pointerY_ = at.y;
  machine.mouse.Update({pointerX_, pointerY_, buttons_});
}

// Nothing the program does depends on where a pointer with no button held is, and the system
// draws the pointer itself, so the program learning it a little late shows nowhere; every look
// costs the computer a wake-up or three.
Clock::duration Input::HoverInterval() const {
  return std::max<Clock::duration>(video_.Refresh(), kHoverLook);
}

void Input::SendHover(machine::Machine& machine) {
  hoverOwed_ = false;
  lastHover_ = Clock::now();
  // The hint told only that the pointer moved; where it is now is the server's to say, and asking
  // arms the next hint.
  int windowX = 0;
  int windowY = 0;
  if (motion_.Query(windowX, windowY)) {
    const ScreenPoint at = ScreenPointAt(video_.WindowLayout(), windowX, windowY);
    pointerX_ = at.x;
    pointerY_ = at.y;
  }
  machine.mouse.Update({pointerX_, pointerY_, buttons_});
}

void Input::Hover(machine::Machine& machine, int windowX, int windowY) {
  if (buttons_ != 0) {
    QueuePointer(machine, windowX, windowY);
    return;
  }
  const ScreenPoint at = ScreenPointAt(video_.WindowLayout(), windowX, windowY);
  pointerX_ = at.x;
  pointerY_ = at.y;
  hoverOwed_ = true;
  Tend(machine, Clock::now());
}

void Input::Tend(machine::Machine& machine, Clock::time_point now) {
  if (hoverOwed_ && now - lastHover_ >= HoverInterval()) {
    SendHover(machine);
  }
}

std::optional<Clock::time_point> Input::NextMoment() const {
  if (!hoverOwed_) {
    return std::nullopt;
  }
  return lastHover_ + HoverInterval();
}

// SDL captures a drag by itself; asking as well keeps the drag when that is switched off. A refused
// capture is no loss, so only a granted one is given back.
void Input::SetCapture(bool on) {
  if (on && !captured_) {
    captured_ = SDL_CaptureMouse(SDL_TRUE) == 0;
  } else if (!on && captured_) {
    captured_ = SDL_CaptureMouse(SDL_FALSE) != 0;
  }
}

void Input::HandleWindowEvent(machine::Machine& machine, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      shape_.KeepWithinLimit();
      video_.Resized();
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      video_.Minimised(true);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      video_.Minimised(false);
      video_.Lost();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      video_.DisplayChanged();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // The release may never come to us; the program must not think a button is stuck, nor
      // carry out what lies under the pointer as if the player had let go there.
      if (buttons_ != 0) {
        releasedOnFocusLoss_ |= buttons_;
        buttons_ = 0;
        machine.mouse.LetGo();
        SetCapture(false);
        motion_.Hint(true);
      }
      break;
    case SDL_WINDOWEVENT_ENTER:
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
      // A button still held on the way back belongs to the drag that went out: its release ends
      // that drag and is no click.
      const uint32_t held = SDL_GetGlobalMouseState(nullptr, nullptr);
      if (held & SDL_BUTTON_LMASK) {
        releasedOnFocusLoss_ = Without(releasedOnFocusLoss_, ButtonBit(SDL_BUTTON_LEFT));
      }
      if (held & SDL_BUTTON_RMASK) {
        releasedOnFocusLoss_ = Without(releasedOnFocusLoss_, ButtonBit(SDL_BUTTON_RIGHT));
      }
      if (held & SDL_BUTTON_MMASK) {
        releasedOnFocusLoss_ = Without(releasedOnFocusLoss_, ButtonBit(SDL_BUTTON_MIDDLE));
      }
      break;
    }
    default:
      break;
  }
}

void Input::HandleButton(machine::Machine& machine, const SDL_MouseButtonEvent& event) {
  const int windowX = buttonPlaced_ ? buttonX_ : event.x;
  const int windowY = buttonPlaced_ ? buttonY_ : event.y;
  buttonPlaced_ = false;
  const uint16_t bit = ButtonBit(event.button);
  if (bit == 0) {
    return;
  }
  // Button changes are never held back, and the motion before one comes first.
  if (hoverOwed_) {
    SendHover(machine);
  }
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    buttons_ |= bit;
  } else if ((buttons_ & bit) == 0) {
    if ((releasedOnFocusLoss_ & bit) == 0) {
      return;
    }
    buttons_ |= bit;
    QueuePointer(machine, windowX, windowY);
    buttons_ = Without(buttons_, bit);
  } else {
    buttons_ = Without(buttons_, bit);
  }
  releasedOnFocusLoss_ = Without(releasedOnFocusLoss_, bit);
  QueuePointer(machine, windowX, windowY);
  SetCapture(buttons_ != 0);
  motion_.Hint(buttons_ == 0);
}

void Input::Handle(machine::Machine& machine, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // SDL asks to close when the Wayland connection fails, too.
      ThrowIfDisplayLost();
      throw machine::CloseRequested{};
    case SDL_WINDOWEVENT:
      HandleWindowEvent(machine, event.window);
      break;
    case SDL_MOUSEMOTION:
      Hover(machine, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleButton(machine, event.button);
      break;
    case SDL_SYSWMEVENT:
      buttonPlaced_ = motion_.ButtonPlace(event, buttonX_, buttonY_) || buttonPlaced_;
      break;
    case SDL_KEYDOWN: {
      const KeyModifiers mods = ModifiersOf(event.key.keysym.mod);
      if (TogglesFullscreen(event.key.keysym.scancode, mods)) {
        // The host's own key: the program never sees it, so a shuffle runs on. Held down, it
        // toggles once.
        if (event.key.repeat == 0) {
          shape_.ToggleFullscreen();
        }
        break;
      }
      // By the key's place, through the table every host shares; a held key's repeats count too.
      std::string key = KeyBytesForUsage(event.key.keysym.scancode, mods);
      if (!key.empty()) {
        machine.keys.Push(std::move(key));
      }
      break;
    }
    default:
      break;
  }
}

void Input::Drain(machine::Machine& machine) {
  Checked();
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    Handle(machine, event);
  }
}

}  // namespace host::sdl
