// Another client on the game's display, doing what a window manager or a second program would:
//   x_peer take-focus X Y  maps a small window of its own at root pixel (X, Y), gives it the input
//                          focus, prints its id and keeps it until the display goes away or the
//                          process is ended.
//   x_peer pointer         prints the pointer's picture as the server shows it now: "W H OPAQUE",
//                          OPAQUE being how many of its pixels are not transparent (0: hidden).
//   x_peer saver           prints the server's screen saver as its extension reports it: "on",
//                          "off" or "disabled".
// Xvfb runs no window manager and screenshots leave the pointer out, so the tests need this.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace {

int Usage() {
  std::cerr << "usage: x_peer take-focus X Y | x_peer pointer | x_peer saver\n";
  return 2;
}

bool ParseInt(const char* text, int& value) {
  char* end = nullptr;
  const long parsed = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || parsed < 0 || parsed > 32767) {
    return false;
  }
  value = static_cast<int>(parsed);
  return true;
}

int TakeFocus(Display* display, int x, int y) {
  const int screen = DefaultScreen(display);
  const Window window =
      XCreateSimpleWindow(display, RootWindow(display, screen), x, y, 32, 32, 0,
                          BlackPixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "x_peer");
  XSelectInput(display, window, StructureNotifyMask);
  XMapWindow(display, window);
  XEvent event;
  do {
    XNextEvent(display, &event);
  } while (event.type != MapNotify);
  // The focus may only go to a viewable window, which it is once mapped.
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  if (focus != window) {
    std::cerr << "x_peer: the focus stayed on window " << focus << "\n";
    return 1;
  }
  std::cout << window << std::endl;
  // Reading the connection is what ends this process with the server: Xlib exits when it breaks.
  for (;;) {
    XNextEvent(display, &event);
  }
}

int ReportPointer(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  if (XFixesQueryExtension(display, &eventBase, &errorBase) == 0) {
    std::cerr << "x_peer: the display has no XFIXES extension\n";
    return 1;
  }
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (image == nullptr) {
    std::cerr << "x_peer: the display did not give the pointer's picture\n";
    return 1;
  }
  long opaque = 0;
  for (long i = 0; i < static_cast<long>(image->width) * image->height; ++i) {
    // ARGB, one pixel to a long.
    opaque += ((image->pixels[i] >> 24) & 0xFF) != 0 ? 1 : 0;
  }
  std::cout << image->width << ' ' << image->height << ' ' << opaque << '\n';
  XFree(image);
  return 0;
}

int ReportSaver(Display* display) {
  int eventBase = 0;
  int errorBase = 0;
  if (XScreenSaverQueryExtension(display, &eventBase, &errorBase) == 0) {
    std::cerr << "x_peer: the display has no MIT-SCREEN-SAVER extension\n";
    return 1;
  }
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (info == nullptr || XScreenSaverQueryInfo(display, DefaultRootWindow(display), info) == 0) {
    std::cerr << "x_peer: the display did not tell its screen saver's state\n";
    XFree(info);
    return 1;
  }
  std::cout << (info->state == ScreenSaverOn    ? "on"
                : info->state == ScreenSaverOff ? "off"
                                                : "disabled")
            << '\n';
  XFree(info);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    return Usage();
  }
  const std::string_view command = argv[1];
  int x = 0;
  int y = 0;
  const bool takeFocus =
      command == "take-focus" && argc == 4 && ParseInt(argv[2], x) && ParseInt(argv[3], y);
  if (!takeFocus && !((command == "pointer" || command == "saver") && argc == 2)) {
    return Usage();
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "x_peer: cannot open the display\n";
    return 1;
  }
  const int status = takeFocus              ? TakeFocus(display, x, y)
                     : command == "pointer" ? ReportPointer(display)
                                            : ReportSaver(display);
  XCloseDisplay(display);
  return status;
}
