// Clicks a program on Wayland and times each click as a person sees it: from the press's arrival at
// the X server that weston draws into to the first picture weston puts in its X window that
// differs, in the rectangle watched, from the picture before the press. The same for every program,
// whatever it draws with and however it commits.
// Usage: bench_wayland_clicks WINDOW CLICKS TARGET...
//   WINDOW is weston's X window; a TARGET is X,Y,LEFT,TOP,WIDTH,HEIGHT in its pixels: where to
//   press, and the rectangle that the click changes. The targets are clicked in turn, CLICKS in
//   all; each click's time in milliseconds is printed on a line of its own.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int64_t kNsPerMs = 1'000'000;
// weston draws the pointer into its picture, so moving it changes the picture too: a press waits
// until nothing has changed for this long.
constexpr int64_t kQuietNs = 150 * kNsPerMs;
// A click that has changed nothing after this long slid nothing.
constexpr int64_t kGiveUpNs = 2'000 * kNsPerMs;

struct Target {
  int x = 0;
  int y = 0;
  XRectangle watched{};
};

int64_t NowNs() {
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
    std::perror("bench_wayland_clicks: clock_gettime");
    std::exit(1);
  }
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_wayland_clicks: %s\n", what);
  std::exit(1);
}

bool Overlaps(const XRectangle& a, const XRectangle& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class Watch {
 public:
  Watch(Display* display, Window window) : display_(display), window_(window) {
    int error = 0;
    int major = 2;
    int minor = 0;
    if (XQueryExtension(display, "XInputExtension", &xinput_, &error, &error) == False ||
        XIQueryVersion(display, &major, &minor) != Success) {
      Fail("the display has no XInput 2");
    }
    if (XDamageQueryExtension(display, &damageEvent_, &error) == False) {
      Fail("the display has no DAMAGE");
    }
    if (XTestQueryExtension(display, &error, &error, &major, &minor) == False) {
      Fail("the display has no XTEST");
    }
    // Raw events reach the root whoever has the pointer, stamped with the server's time of the
    // press; weston's own selection of its window's buttons stays undisturbed.
    unsigned char bits[XIMaskLen(XI_RawButtonPress)] = {};
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    if (XISelectEvents(display, DefaultRootWindow(display), &mask, 1) != Success) {
      Fail("cannot select raw presses");
    }
    // Every picture weston puts in its window, rectangle by rectangle.
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
  }

  // Waits for the next damage or press until `deadline`; false when the deadline came first.
  bool Next(int64_t deadline) {
    while (XPending(display_) == 0) {
      const int64_t left = deadline - NowNs();
      if (left <= 0) {
        return false;
      }
      pollfd connection{ConnectionNumber(display_), POLLIN, 0};
      if (poll(&connection, 1, static_cast<int>(left / kNsPerMs) + 1) < 0) {
        Fail("cannot wait on the display");
      }
    }
    XNextEvent(display_, &event_);
    seenNs_ = NowNs();
    return true;
  }

  // The rectangle the last event damaged, if it was damage.
  bool Damaged(XRectangle& area) const {
    if (event_.type != damageEvent_ + XDamageNotify) {
      return false;
    }
    area = reinterpret_cast<const XDamageNotifyEvent&>(event_).area;
    return true;
  }

  // The server's time of the press the last event reported, if it was one.
  bool Pressed(Time& serverMs) {
    XGenericEventCookie& cookie = event_.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != xinput_ ||
        cookie.evtype != XI_RawButtonPress || XGetEventData(display_, &cookie) == False) {
      return false;
    }
    serverMs = static_cast<const XIRawEvent*>(cookie.data)->time;
    XFreeEventData(display_, &cookie);
    return true;
  }

  int64_t SeenNs() const { return seenNs_; }

  // What weston's window shows in `r`.
  std::vector<char> Picture(const XRectangle& r) const {
    XImage* image = XGetImage(display_, window_, r.x, r.y, r.width, r.height, AllPlanes, ZPixmap);
    if (image == nullptr) {
      Fail("cannot read weston's window");
    }
    std::vector<char> pixels(image->data,
                             image->data + static_cast<size_t>(image->bytes_per_line) * r.height);
    XDestroyImage(image);
    return pixels;
  }

 private:
  Display* display_;
  Window window_;
  int xinput_ = 0;
  int damageEvent_ = 0;
  XEvent event_{};
  int64_t seenNs_ = 0;
};

// The server's 32-bit millisecond clock is the monotonic clock; unwrapped by a moment read soon
// after, it says when the press arrived.
int64_t ArrivalNs(Time serverMs, int64_t readNs) {
  const int64_t readMs = readNs / kNsPerMs;
  const int64_t behind = (readMs - static_cast<int64_t>(serverMs)) & 0xFFFF'FFFF;
  if (behind > 1000) {
    Fail("the X server's clock is not the monotonic clock");
  }
  return (readMs - behind) * kNsPerMs;
}

void Send(Display* display, Status sent) {
  if (sent == 0) {
    Fail("XTEST took no input");
  }
  XFlush(display);
}

double Click(Display* display, Watch& watch, const Target& target, int number) {
  Send(display, XTestFakeMotionEvent(display, -1, target.x, target.y, CurrentTime));
  while (watch.Next(NowNs() + kQuietNs)) {
  }
  const std::vector<char> before = watch.Picture(target.watched);
  Send(display, XTestFakeButtonEvent(display, Button1, True, CurrentTime));
  const int64_t giveUp = NowNs() + kGiveUpNs;
  int64_t arrivalNs = -1;
  int64_t shownNs = -1;
  Time serverMs = 0;
  XRectangle area{};
  while (arrivalNs < 0 || shownNs < 0) {
    if (!watch.Next(giveUp)) {
      std::fprintf(
          stderr, "bench_wayland_clicks: click %d: %s\n", number,
          arrivalNs < 0 ? "no press reached the server" : "nothing changed where it was watched");
      std::exit(1);
    }
    if (watch.Pressed(serverMs)) {
      arrivalNs = ArrivalNs(serverMs, watch.SeenNs());
    } else if (shownNs < 0 && watch.Damaged(area) && Overlaps(area, target.watched) &&
               watch.Picture(target.watched) != before) {
      shownNs = watch.SeenNs();
    }
  }
  Send(display, XTestFakeButtonEvent(display, Button1, False, CurrentTime));
  return static_cast<double>(shownNs - arrivalNs) / kNsPerMs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: bench_wayland_clicks WINDOW CLICKS X,Y,LEFT,TOP,WIDTH,HEIGHT...\n");
    return 2;
  }
  const Window window = std::strtoul(argv[1], nullptr, 0);
  const int clicks = std::atoi(argv[2]);
  std::vector<Target> targets;
  for (int i = 3; i < argc; ++i) {
    Target t;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    if (std::sscanf(argv[i], "%d,%d,%d,%d,%d,%d", &t.x, &t.y, &left, &top, &width, &height) != 6 ||
        width <= 0 || height <= 0) {
      std::fprintf(stderr, "bench_wayland_clicks: not a target: %s\n", argv[i]);
      return 2;
    }
    t.watched = {static_cast<short>(left), static_cast<short>(top),
                 static_cast<unsigned short>(width), static_cast<unsigned short>(height)};
    targets.push_back(t);
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    Fail("cannot open the display");
  }
  // Presses go to the root's pixels; weston's window lies wherever it lies.
  Window child = 0;
  for (Target& t : targets) {
    if (XTranslateCoordinates(display, window, DefaultRootWindow(display), t.x, t.y, &t.x, &t.y,
                              &child) == False) {
      Fail("weston's window is on another screen");
    }
  }
  Watch watch(display, window);
  for (int i = 0; i < clicks; ++i) {
    std::printf("%.3f\n",
                Click(display, watch, targets[static_cast<size_t>(i) % targets.size()], i + 1));
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return 0;
}
