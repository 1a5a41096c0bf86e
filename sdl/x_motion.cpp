// Turning the X server's motion hints on and off around a drag, and asking where the pointer is.
#include "sdl/x_motion.h"

#include <SDL_syswm.h>

#include <X11/extensions/XInput2.h>

namespace host::sdl {

namespace {

// Takes one event out of what this client has selected of the extended input on `window`.
void Forget(Display* display, Window window, int event) {
  int count = 0;
  XIEventMask* masks = XIGetSelectedEvents(display, window, &count);
  if (masks == nullptr) {
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (masks[i].mask_len > event / 8 && XIMaskIsSet(masks[i].mask, event)) {
      XIClearMask(masks[i].mask, event);
      XISelectEvents(display, window, &masks[i], 1);
    }
  }
  XFree(masks);
}

}  // namespace

std::unique_ptr<MotionHints> XMotion::Make(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) == 0 ||
      (attributes.your_event_mask & PointerMotionMask) == 0) {
    return nullptr;
  }
  // SDL asks for the extended input's motion events as well, on the window and raw ones on the
  // root, and those come with no hints and wake the program for every move of the mouse. It reads
  // the core events just as well, and uses the raw ones only for relative motion, which the
  // game never asks for; so the extended input is left to touch and buttons.
  Forget(display, window, XI_Motion);
  Forget(display, DefaultRootWindow(display), XI_RawMotion);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return std::unique_ptr<MotionHints>(new XMotion(display, window, attributes.your_event_mask));
}

std::optional<ServerButton> XMotion::ButtonOf(const SDL_Event& event) const {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
      event.syswm.msg->subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  const XEvent& x11 = event.syswm.msg->msg.x11.event;
  if ((x11.type != ButtonPress && x11.type != ButtonRelease) || x11.xbutton.window != window_ ||
      x11.xbutton.button > UINT8_MAX) {
    return std::nullopt;
  }
  return ServerButton{.button = static_cast<uint8_t>(x11.xbutton.button),
                      .press = x11.type == ButtonPress,
                      .x = x11.xbutton.x,
                      .y = x11.xbutton.y};
}

void XMotion::Hint(bool on) {
  if (on == hinting_) {
    return;
  }
  hinting_ = on;
  XSelectInput(display_, window_, on ? mask_ | PointerMotionHintMask : mask_);
}

bool XMotion::Query(int& x, int& y) {
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  unsigned int buttons = 0;
  return XQueryPointer(display_, window_, &root, &child, &rootX, &rootY, &x, &y, &buttons) == True;
}

}  // namespace host::sdl
