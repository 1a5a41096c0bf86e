// Input: buttons, motion and keys into the machine through the button tracker, and the capture and
// motion hints a drag needs.
#include "sdl/input.h"

#include <algorithm>
#include <string>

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

}  // namespace

KeyModifiers ModifiersOf(uint16_t sdlModifiers) {
  return {.shift = (sdlModifiers & KMOD_SHIFT) != 0,
          .ctrl = (sdlModifiers & KMOD_CTRL) != 0,
          .alt = (sdlModifiers & KMOD_ALT) != 0,
          .numLock = (sdlModifiers & KMOD_NUM) != 0,
          .capsLock = (sdlModifiers & KMOD_CAPS) != 0};
}

// Nothing the program does depends on where a pointer with no button held is, and the system
// draws the pointer itself, so the program learning it a little late shows nowhere; every look
// costs the computer a wake-up or three.
void Input::Follow(const Layout& layout, Clock::duration refresh) {
  layout_ = layout;
  tracker_.SetHoverInterval(std::max(refresh, kHoverLook));
}

ScreenPoint Input::ScreenPointOf(int windowX, int windowY) const {
  return ScreenPointAt(layout_, windowX, windowY);
}

// SDL captures a drag by itself; asking as well keeps the drag when that is switched off. A refused
// capture is no loss, so only a granted one is given back. While a button is held every motion
// counts; otherwise the server's hints will do.
void Input::FollowButtons() {
  const bool held = tracker_.Held() != 0;
  if (held && !captured_) {
    captured_ = SDL_CaptureMouse(SDL_TRUE) == 0;
  } else if (!held && captured_) {
    captured_ = SDL_CaptureMouse(SDL_FALSE) != 0;
  }
  motion_.Hint(!held);
}

void Input::Motion(machine::Machine& machine, const SDL_MouseMotionEvent& event) {
  DriverSink sink(machine.mouse);
  tracker_.Motion(sink, ScreenPointOf(event.x, event.y));
  Tend(machine, Clock::now());
}

void Input::Tend(machine::Machine& machine, Clock::time_point now) {
  if (!tracker_.HoverDue(now)) {
    return;
  }
  // The hint told only that the pointer moved; where it is now is the server's to say, and asking
  // arms the next hint.
  std::optional<ScreenPoint> nowAt;
  int windowX = 0;
  int windowY = 0;
  if (motion_.Query(windowX, windowY)) {
    nowAt = ScreenPointOf(windowX, windowY);
  }
  DriverSink sink(machine.mouse);
  tracker_.SendHover(sink, nowAt, now);
}

void Input::ServerEvent(const SDL_Event& event) {
  const std::optional<ServerButton> button = motion_.ButtonOf(event);
  if (button) {
    tracker_.ServerSaw(ButtonBit(button->button), button->press,
                       ScreenPointOf(button->x, button->y));
  }
}

void Input::Button(machine::Machine& machine, const SDL_MouseButtonEvent& event) {
  DriverSink sink(machine.mouse);
  tracker_.Button(sink, ButtonBit(event.button), event.type == SDL_MOUSEBUTTONDOWN,
                  ScreenPointOf(event.x, event.y), Clock::now());
  FollowButtons();
}

void Input::FocusLost(machine::Machine& machine) {
  DriverSink sink(machine.mouse);
  tracker_.FocusLost(sink);
  FollowButtons();
}

// By the key's place, through the table every host shares; a held key's repeats count too.
void Input::Key(machine::Machine& machine, const SDL_KeyboardEvent& event) {
  std::string key = KeyBytesForUsage(event.keysym.scancode, ModifiersOf(event.keysym.mod));
  if (!key.empty()) {
    machine.keys.Push(std::move(key));
  }
}

}  // namespace host::sdl
