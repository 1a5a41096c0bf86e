// Turning the X server's motion hints on and off around a drag, and asking where the pointer is.
#include "sdl/x_motion.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/XInput2.h>
#endif

namespace host::sdl {

#if defined(SDL_VIDEO_DRIVER_X11)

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

XMotion::XMotion(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) {
    return;
  }
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
  mask_ = attributes.your_event_mask;
  usable_ = (mask_ & PointerMotionMask) != 0;
  if (!usable_) {
    return;
  }
  // SDL asks for the extended input's motion events as well, on the window and raw ones on the
  // root, and those come with no hints and wake the program for every move of the mouse. It reads
  // the core events just as well, and uses the raw ones only for relative motion, which the
  // game never asks for; so the extended input is left to touch and buttons.
  Display* display = info.info.x11.display;
  Forget(display, window_, XI_Motion);
  Forget(display, DefaultRootWindow(display), XI_RawMotion);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

std::optional<ServerButton> XMotion::ButtonOf(const SDL_Event& event) const {
  if (!usable_ || event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr ||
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
  if (!usable_ || on == hinting_) {
    return;
  }
  hinting_ = on;
  XSelectInput(static_cast<Display*>(display_), window_,
               on ? mask_ | PointerMotionHintMask : mask_);
}

bool XMotion::Query(int& x, int& y) {
  if (!usable_) {
    return false;
  }
  Window root = 0;
  Window child = 0;
  int rootX = 0;
  int rootY = 0;
  unsigned int buttons = 0;
  return XQueryPointer(static_cast<Display*>(display_), window_, &root, &child, &rootX, &rootY, &x,
                       &y, &buttons) == True;
}

#else

XMotion::XMotion(SDL_Window* window) {
  static_cast<void>(window);
}

void XMotion::Hint(bool on) {
  static_cast<void>(on);
}

bool XMotion::Query(int& x, int& y) {
  static_cast<void>(x);
  static_cast<void>(y);
  return false;
}

std::optional<ServerButton> XMotion::ButtonOf(const SDL_Event& event) const {
  static_cast<void>(event);
  return std::nullopt;
}

#endif

}  // namespace host::sdl
