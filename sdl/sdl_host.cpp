// The desktop host's frame: opening the window, and the pump and pause that tie its parts together.
#include "sdl/sdl_host.h"

#include <SDL.h>

#include <iostream>
#include <optional>
#include <string_view>

#include "host/host_loop.h"
#include "host/moments.h"
#include "host/time_of_day.h"
#include "machine/machine.h"
#include "sdl/bell.h"
#include "sdl/display_wait.h"
#include "sdl/events.h"
#include "sdl/input.h"
#include "sdl/report.h"
#include "sdl/sdl_window.h"
#include "sdl/video.h"
#include "sdl/window_system.h"

namespace host::sdl {

namespace {

using host::Clock;

// How often a busy program gets to see new input: often enough that nobody feels it, seldom
// enough that looking costs the shuffle nothing.
constexpr Clock::duration kEventCheckInterval = std::chrono::milliseconds(1);

// Why SDL's video did not start, and why it made no window, in the words of the platform: on
// Windows there is no display to lack, and the report says itself that the window did not open.
std::string VideoFailure() {
  const std::string reason = sdl::Reason("SDL_Init");
#if defined(_WIN32)
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked != nullptr && *asked != '\0') {
    return std::string("the environment variable SDL_VIDEODRIVER asks for the video driver \"") +
           asked + "\" (" + reason + ")";
  }
  return "Windows' graphics did not start (" + reason + ")";
#else
  return "cannot open a window: no display (" + reason + ")";
#endif
}

std::string WindowFailure() {
  std::string reason = sdl::Reason("SDL_CreateWindow");
#if defined(_WIN32)
  // SDL puts its own words before Windows' reason, and they would only say again what the report
  // says.
  constexpr std::string_view kSdlWords = "Couldn't create window: ";
  if (reason.starts_with(kSdlWords)) {
    reason.erase(0, kSdlWords.size());
  }
  return "Windows did not create it (" + reason + ")";
#else
  return "cannot open a window (" + reason + ")";
#endif
}

// With no display the program must say so and end, not play on where nobody can see it: these
// drivers make windows nobody sees.
bool DrawsNowhere(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// What a user who names one of them is told.
std::string HeadlessFailure(std::string_view driver) {
#if defined(_WIN32)
  return std::string("the environment variable SDL_VIDEODRIVER asks for the video driver \"") +
         std::string(driver) + "\", which shows no window";
#else
  return "cannot open a window: SDL's video driver \"" + std::string(driver) +
         "\" shows none (SDL_VIDEODRIVER)";
#endif
}

// SDL's own list of drivers without those that draw nowhere.
std::string ScreenDrivers() {
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view name = SDL_GetVideoDriver(i);
    if (DrawsNowhere(name)) {
      continue;
    }
    if (!drivers.empty()) {
      drivers += ',';
    }
    drivers += name;
  }
  return drivers;
}

// The library outlives every part that uses it.
struct Library {
  ~Library() { SDL_Quit(); }
};

}  // namespace

// The host's side of the loop.
struct SdlHost::Parts {
  explicit Parts(std::unique_ptr<sdl::Window> w)
      : window(std::move(w)),
        video(*window),
        input(window->Hints()),
        events(video, *window, input),
        display(window->Connection()) {}

  Clock::time_point Now() const { return Clock::now(); }
  int64_t NsOfDay() { return timeOfDay.Ns(); }
  bool Shown() const { return video.Shown(); }
  void DoWhatIsDue(machine::Machine& machine, Clock::time_point now) {
    window->Tend(now);
    input.Tend(machine, now);
    video.PresentIfDue(machine, now);
    bell.Ring(now);
  }
  std::optional<Clock::time_point> NextMoment(const machine::Machine& machine) const {
    return Earliest(Earliest(video.NextMoment(machine), input.NextMoment()), window->NextMoment());
  }
  void Wait(machine::Machine& machine, std::optional<Clock::time_point> until);
  void TakeInput(machine::Machine& machine) { events.Drain(machine); }
  Clock::duration InputCheckInterval() const { return kEventCheckInterval; }

  Library library;
  std::unique_ptr<sdl::Window> window;
  sdl::Video video;
  sdl::Input input;
  sdl::Events events;
  sdl::DisplayWait display;
  sdl::Bell bell;
  HostLoop loop;
  TimeOfDay timeOfDay{CalendarSecondOfDay};
};

void SdlHost::Parts::Wait(machine::Machine& machine, std::optional<Clock::time_point> until) {
  if (display.Usable()) {
    if (display.Wait(until)) {
      events.Drain(machine);
      if (input.NextMoment()) {
        display.HoldWhileHovering(Clock::now() + video.Refresh());
      }
    }
    return;
  }
  SDL_Event event;
  int got = 0;
  if (until) {
    got = SDL_WaitEventTimeout(&event, static_cast<int>(WaitMs(*until - Clock::now())));
  } else {
    got = SDL_WaitEvent(&event);
    if (got == 0) {
      // The wait itself failed; a short sleep keeps a broken event queue from spinning the CPU.
      SDL_Delay(1);
    }
  }
  if (got != 0) {
    events.Handle(machine, event);
    events.Drain(machine);
  }
}

SdlHost::SdlHost(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

SdlHost::~SdlHost() {
  parts_->bell.Finish();
}

void SdlHost::ReportStartFailure(const std::string& error) {
#if defined(_WIN32)
  // A player who double-clicked the game reads this in a box, as a sentence about the game.
  const std::string line = "SLIDE could not open its window: " + error;
  std::cerr << line << '\n' << std::flush;
  // Should the box fail as well, the line on standard error is all that can be said.
  static_cast<void>(SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "SLIDE", line.c_str(), nullptr));
#else
  std::cerr << "slide: " << error << '\n' << std::flush;
#endif
}

std::unique_ptr<SdlHost> SdlHost::Open(std::string& error) {
  // The window surface drawn by the CPU paints the first frame soonest and costs least memory. A
  // user's own setting of this hint in the environment wins, and SDL then says no.
  const bool framebufferChosen = SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0") == SDL_FALSE;
  // Under a window manager the click that gives the window the focus is a click in the game too.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A puzzle left open must not keep the display awake, nor the computer from sleeping: SDL would
  // hold the screen saver off for as long as its video runs.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Nor may it keep the whole system's timer at 1 ms, at a cost to every program's power, as SDL
  // would on Windows for as long as it runs: the host's waits keep their own time (ConnectionOf).
  SDL_SetHint(SDL_HINT_TIMER_RESOLUTION, "0");
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, ScreenDrivers().c_str());
  }
  // Keys are read by their place and text input never starts, so Xlib's input method has nothing
  // to compose; left alone it parses the locale's whole Compose table inside SDL_Init, some 10 ms
  // of every start. The game starts no other program, so no other sees the empty table. Only where
  // X comes first: on Wayland xkbcommon reads the same name, and says it cannot map a device.
  const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  const std::string drivers = chosen != nullptr ? chosen : "";
  const char* display = SDL_getenv("DISPLAY");
  if (drivers.starts_with("x11") && display != nullptr && *display != '\0') {
    SDL_setenv("XCOMPOSEFILE", "/dev/null", 1);
  }
  int started = 0;
  std::unique_ptr<sdl::Window> window;
  {
    // The display libraries that find no display say so on standard error; the player is told
    // once, below, in a line of our own.
    const sdl::QuietStandardError quiet;
    started = sdl::StartVideo(drivers, framebufferChosen, window);
  }
  if (started != 0) {
    error = VideoFailure();
    SDL_Quit();
    return nullptr;
  }
  // SDL tries the drivers it is given in turn, so one that draws nowhere may be the one it took.
  const char* current = SDL_GetCurrentVideoDriver();
  if (window == nullptr && current != nullptr && DrawsNowhere(current)) {
    error = HeadlessFailure(current);
    SDL_Quit();
    return nullptr;
  }
  if (window == nullptr) {
    window = sdl::SdlWindow::Open();
    if (window == nullptr) {
      error = WindowFailure();
      SDL_Quit();
      return nullptr;
    }
  }
  auto parts = std::make_unique<Parts>(std::move(window));
  if (!parts->video.OpenView(framebufferChosen, error)) {
    return nullptr;
  }
  // The driver starts with its pointer hidden.
  parts->video.ShowPointer(false);
  // Keys are read by their place, so the desktop's input method has nothing to compose.
  SDL_StopTextInput();
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(parts)));
}

void SdlHost::Pump(machine::Machine& machine, machine::PollKind kind) {
  parts_->loop.Pump(*parts_, machine, kind);
}

int32_t SdlHost::CentisecondsSinceMidnight() {
  return parts_->timeOfDay.Centiseconds();
}

void SdlHost::Beep() {
  parts_->bell.Request();
}

void SdlHost::Pause(machine::Machine& machine, std::chrono::microseconds duration) {
  parts_->loop.Pause(*parts_, machine, duration);
}

void SdlHost::PointerVisibilityChanged(bool visible) {
  parts_->video.ShowPointer(visible);
}

void SdlHost::PointerPlaced(int x, int y) {
  parts_->video.PlacePointer(x, y);
}

}  // namespace host::sdl
