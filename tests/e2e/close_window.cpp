// Asks a window to close the way a window manager does when its close button is clicked: a
// WM_DELETE_WINDOW message under WM_PROTOCOLS. Xvfb runs no window manager, so the tests need this.
// Usage: close_window WINDOW_ID (decimal or 0x hex), on the display named by $DISPLAY.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: close_window WINDOW_ID\n";
    return 2;
  }
  char* end = nullptr;
  const Window window = std::strtoul(argv[1], &end, 0);
  if (end == argv[1] || *end != '\0' || window == 0) {
    std::cerr << "close_window: not a window id: " << argv[1] << "\n";
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "close_window: cannot open the display\n";
    return 1;
  }
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);

  // A window manager only sends the message to a window that asked for it; one that did not would
  // be killed instead, which is not what these tests look at.
  Atom* offered = nullptr;
  int count = 0;
  bool takesDelete = false;
  if (XGetWMProtocols(display, window, &offered, &count) != 0) {
    for (int i = 0; i < count; ++i) {
      takesDelete = takesDelete || offered[i] == deleteWindow;
    }
    XFree(offered);
  }
  if (!takesDelete) {
    std::cerr << "close_window: window " << argv[1] << " does not take WM_DELETE_WINDOW\n";
    XCloseDisplay(display);
    return 1;
  }

  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = protocols;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(deleteWindow);
  event.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  if (sent == 0) {
    std::cerr << "close_window: the message could not be sent\n";
    return 1;
  }
  return 0;
}
