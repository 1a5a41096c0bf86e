// Pointer motion as a 1000 Hz mouse sends it, hovering over a window with no button held: the
// benchmark's hovering row measures what that costs the program under the pointer.
// Usage: bench_hover SECONDS X Y   (the motion circles around root pixel X, Y)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr long kNsPerSecond = 1'000'000'000;
constexpr long kIntervalNs = kNsPerSecond / 1000;
constexpr double kRadius = 40;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_hover SECONDS X Y\n");
    return 2;
  }
  const double seconds = std::atof(argv[1]);
  const int cx = std::atoi(argv[2]);
  const int cy = std::atoi(argv[3]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "bench_hover: cannot open the display\n");
    return 1;
  }
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (XTestQueryExtension(display, &event, &error, &major, &minor) == False) {
    std::fprintf(stderr, "bench_hover: the display has no XTEST\n");
    return 1;
  }
  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  const long moves = static_cast<long>(seconds * 1000);
  for (long i = 0; i < moves; ++i) {
    const double angle = static_cast<double>(i) * 0.05;
    XTestFakeMotionEvent(display, -1, cx + static_cast<int>(kRadius * std::cos(angle)),
                         cy + static_cast<int>(kRadius * std::sin(angle)), CurrentTime);
    XFlush(display);
    next.tv_nsec += kIntervalNs;
    if (next.tv_nsec >= kNsPerSecond) {
      next.tv_nsec -= kNsPerSecond;
      ++next.tv_sec;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
  XCloseDisplay(display);
  return 0;
}
