// The desktop host's frame: opening the window, and the pump and pause that tie its parts together.
#include "sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>

#include "hosts/idle_policy.h"
#include "hosts/moments.h"
#include "hosts/time_of_day.h"
#include "machine/machine.h"
#include "sdl/bell.h"
#include "sdl/display_wait.h"
#include "sdl/input.h"
#include "sdl/report.h"
#include "sdl/video.h"
#include "sdl/window_shape.h"

// GCC and Clang say in different ways that the address checker is built in.
#if defined(__SANITIZE_ADDRESS__)
#define SLIDE_LEAK_CHECKED
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLIDE_LEAK_CHECKED
#endif
#endif

#if defined(SLIDE_LEAK_CHECKED)
// Libraries below the window keep memory for the life of the process: the message-bus library
// that SDL_Init connects, its read buffer; on Wayland SDL itself, libdecor and the plugin it loads,
// fontconfig (under the plugin's title text) and libwayland-client, what the window and its frame
// were made of. Without this word to the leak checker every run of a checked build would end as a
// failure, and the checker's table of what it let pass would end up on standard error. A leak is
// let pass by the library's name anywhere in the stack where it was made, so one made by our own
// code is still caught unless one of these called that code.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n"
         "leak:libSDL2-2.0.so\n"
         "leak:libdecor-0.so\n"
         "leak:libfontconfig.so\n"
         "leak:libwayland-client.so\n";
}
extern "C" const char* __asan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace host::sdl {

namespace {

using sdl::Clock;

// How often a busy program gets to see new input: often enough that nobody feels it, seldom
// enough that looking costs the shuffle nothing.
constexpr Clock::duration kEventCheckInterval = std::chrono::milliseconds(1);

// Whole milliseconds, rounded up so that a wait never ends just short of its moment and spins.
int WaitMs(Clock::duration d) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(d).count();
  return static_cast<int>(std::clamp<int64_t>(ms, 1, 1'000'000));
}

// SDL's own list of drivers without those that draw nowhere: with no display the program must say
// so and end, not play on where nobody can see it. A driver the user names is used as named.
std::string ScreenDrivers() {
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") {
      continue;
    }
    if (!drivers.empty()) {
      drivers += ',';
    }
    drivers += name;
  }
  return drivers;
}

// The library, and the window, outlive every part that uses them.
struct Library {
  ~Library() { SDL_Quit(); }
};
struct Window {
  ~Window() {
    if (window != nullptr) {
      SDL_DestroyWindow(window);
    }
  }
  SDL_Window* window = nullptr;
};

}  // namespace

struct SdlHost::Parts {
  explicit Parts(SDL_Window* w)
      : window{w}, video(w), shape(w), input(video, shape, w), display(w) {}

  // Presents and rings what is due now.
  void Tend(machine::Machine& machine, Clock::time_point now);
  // The earliest moment one of the parts has something to do, and `also`.
  std::optional<Clock::time_point> NextMoment(const machine::Machine& machine,
                                              std::optional<Clock::time_point> also) const;
  void WaitForEvents(machine::Machine& machine, std::optional<Clock::time_point> until);

  Library library;
  Window window;
  sdl::Video video;
  sdl::WindowShape shape;
  sdl::Input input;
  sdl::DisplayWait display;
  sdl::Bell bell;
  IdlePolicy idle;
  TimeOfDay timeOfDay;
};

void SdlHost::Parts::Tend(machine::Machine& machine, Clock::time_point now) {
  input.Tend(machine, now);
  if (video.PresentIfDue(machine, now)) {
    // Presenting waits for the server's answer, and events that come meanwhile are kept for SDL.
    display.Stir();
  }
  if (video.HasPresented() && !bell.Started()) {
    bell.Start();
    display.Stir();
  }
  if (bell.Ring(now)) {
    display.Stir();
  }
}

std::optional<Clock::time_point> SdlHost::Parts::NextMoment(
    const machine::Machine& machine, std::optional<Clock::time_point> also) const {
  return Earliest(Earliest(Earliest(also, video.NextMoment(machine)), bell.NextMoment()),
                  input.NextMoment());
}

void SdlHost::Parts::WaitForEvents(machine::Machine& machine,
                                   std::optional<Clock::time_point> until) {
  if (display.Usable()) {
    const bool ready = display.Wait(until);
    input.Checked();
    if (ready) {
      input.Drain(machine);
      // What the events bring about may speak to the display, and nothing pumps after the last.
      display.Stir();
      if (input.NextMoment()) {
        display.HoldWhileHovering(Clock::now() + video.Refresh());
      }
    }
    return;
  }
  SDL_Event event;
  int got = 0;
  if (until) {
    got = SDL_WaitEventTimeout(&event, WaitMs(*until - Clock::now()));
  } else {
    got = SDL_WaitEvent(&event);
    if (got == 0) {
      // The wait itself failed; a short sleep keeps a broken event queue from spinning the CPU.
      SDL_Delay(1);
    }
  }
  input.Checked();
  // Should the host wait on the connection again, SDL has read from it meanwhile.
  display.Stir();
  if (got != 0) {
    input.Handle(machine, event);
    input.Drain(machine);
  }
}

SdlHost::SdlHost(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

SdlHost::~SdlHost() {
  parts_->bell.Finish();
}

void SdlHost::ReportStartFailure(const std::string& error) {
  const std::string line = "slide: " + error;
  std::cerr << line << '\n' << std::flush;
#if defined(_WIN32)
  // Should the box fail as well, the line on standard error is all that can be said.
  static_cast<void>(SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "SLIDE", line.c_str(), nullptr));
#endif
}

std::unique_ptr<SdlHost> SdlHost::Open(std::string& error) {
  // The window surface drawn by the CPU paints the first frame soonest and costs least memory. A
  // user's own setting of this hint in the environment wins, and SDL then says no.
  const bool framebufferChosen = SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0") == SDL_FALSE;
  // Under a window manager the click that gives the window the focus is a click in the game too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, ScreenDrivers().c_str());
  }
  // Keys are read by their place and text input never starts, so Xlib's input method has nothing
  // to compose; left alone it parses the locale's whole Compose table inside SDL_Init, some 10 ms
  // of every start. The game starts no other program, so no other sees the empty table. Only where
  // X comes first: on Wayland xkbcommon reads the same name, and says it cannot map a device.
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::string_view drivers = chosen != nullptr ? chosen : "";
  const char* display = SDL_getenv("DISPLAY");
  if (drivers.starts_with("x11") && display != nullptr && *display != '\0') {
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 1);
  }
  int started = 0;
  {
    // The display libraries that find no display say so on standard error; the player is told
    // once, below, in a line of our own.
    const sdl::QuietStandardError quiet;
    started = SDL_Init(SDL_INIT_VIDEO);
  }
  if (started != 0) {
    error = "cannot open a window: no display (" + sdl::Reason("SDL_Init") + ")";
    SDL_Quit();
    return nullptr;
  }
  const SDL_Rect place = sdl::StartPlace();
  SDL_Window* window =
      SDL_CreateWindow("SLIDE", place.x, place.y, place.w, place.h, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) {
    error = "cannot open a window (" + sdl::Reason("SDL_CreateWindow") + ")";
    SDL_Quit();
    return nullptr;
  }
  sdl::WatchDisplay(window);
  auto parts = std::make_unique<Parts>(window);
  SDL_ClearError();
  if (SDL_GetWindowSurface(window) == nullptr) {
    // Some drivers (Wayland) have no window surface without the accelerated framebuffer, which
    // costs far more memory, and time at each frame, than drawing in the compositor's shared
    // memory, or, failing that, a renderer handed only the part of the screen that changed.
    if (framebufferChosen) {
      error = "cannot draw in the window (" + sdl::Reason("SDL_GetWindowSurface") + ")";
      return nullptr;
    }
    SDL_ClearError();
    if (!parts->video.DrawWithoutSurface()) {
      error = "cannot draw in the window (" + sdl::Reason("SDL_CreateRenderer") + ")";
      return nullptr;
    }
  }
  // The driver starts with its pointer hidden.
  parts->video.ShowPointer(false);
  // Keys are read by their place, so the desktop's input method has nothing to compose.
  SDL_StopTextInput();
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(parts)));
}

void SdlHost::Pump(machine::Machine& machine, machine::PollKind kind) {
  Parts& p = *parts_;
  p.idle.Note(kind, machine.TakeActivity());
  // Until something reaches the program that can change its next pass, waking for anything else
  // (a frame to present, motion held back, the bell) goes back to waiting.
  for (;;) {
    const Clock::time_point now = Clock::now();
    p.Tend(machine, now);
    int64_t nowNs = 0;
    const IdleDecision decision = p.idle.Decide({.mouse = machine.mouse.HasPending(),
                                                 .keys = machine.keys.Size() != 0,
                                                 .shown = p.video.Shown()},
                                                [&] {
                                                  nowNs = p.timeOfDay.Ns();
                                                  return nowNs;
                                                });
    if (decision.action == IdleAction::kRun) {
      if (now - p.input.LastCheck() >= kEventCheckInterval) {
        p.input.Drain(machine);
        p.display.Stir();
      }
      return;
    }
    std::optional<Clock::time_point> until;
    if (decision.action == IdleAction::kWaitUntil) {
      until = now + std::chrono::nanoseconds(decision.untilNsOfDay - nowNs);
    }
    p.WaitForEvents(machine, p.NextMoment(machine, until));
  }
}

int32_t SdlHost::CentisecondsSinceMidnight() {
  return parts_->timeOfDay.Centiseconds();
}

void SdlHost::Beep() {
  parts_->bell.Request();
}

void SdlHost::Pause(machine::Machine& machine, std::chrono::microseconds duration) {
  Parts& p = *parts_;
  const Clock::time_point deadline = Clock::now() + duration;
  for (;;) {
    const Clock::time_point now = Clock::now();
    // The move just made must be on the screen while the program waits, not after.
    p.Tend(machine, now);
    if (now >= deadline) {
      return;
    }
    p.WaitForEvents(machine, p.NextMoment(machine, deadline));
  }
}

void SdlHost::PointerVisibilityChanged(bool visible) {
  parts_->display.Stir();
  parts_->video.ShowPointer(visible);
}

void SdlHost::PointerPlaced(int x, int y) {
  parts_->display.Stir();
  parts_->video.PlacePointer(x, y);
}

}  // namespace host::sdl
