// What the SDL host says on standard error, and what it keeps the libraries below it from saying.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

// SDL's own, named here so that the program's entry, which catches DisplayLost, needs no SDL; and
// the Wayland connection's.
struct SDL_Window;
struct wl_display;

namespace host::sdl {

// The connection to the display is gone: nothing more can be shown or read, and the run ends.
struct DisplayLost {
  std::string message;
};

// From now on a lost connection to the window's display ends the run with one line that names the
// display, and status 1. Xlib cannot go on without its server and ends the process from within;
// SDL turns a lost Wayland connection into a request to close, which ThrowIfDisplayLost tells
// apart.
// (Both are the window system's, in window_system_*.cpp.)
void WatchDisplay(SDL_Window* window);
// The same for the connection of the host's own Wayland window.
void WatchDisplay(wl_display* display);
// For the window systems: from now on the Wayland connection's failure is what `errorOf` says, an
// errno value, and 0 while the connection holds.
void WatchWaylandError(int (*errorOf)(const void* display), const void* display);
// Throws DisplayLost when the connection to the watched display has failed.
void ThrowIfDisplayLost();
// Throws DisplayLost for the watched Wayland connection, which has just failed in a call that set
// SDL's error: with the library's reason when it has one, else with SDL's.
[[noreturn]] void ThrowDisplayLost();

// SDL's reason for the failure of `call`, just now. SDL leaves some failures without one; then the
// line names the call and the video driver, which is what a report of the fault needs to say.
std::string Reason(std::string_view call);

// The pointer's looks and the odd lost frame do not stop the game; one line tells the player why
// something looks wrong, with SDL's reason, and the rest of the run stays quiet. Once the display
// is lost the line that says so is the one that counts, and this one is not written.
void Warn(std::string_view what, std::string_view call);

// The sound and display libraries report a missing device on standard error by themselves. A
// missing sound device is no error for a bell, and a missing display gets one line of our own, so
// their reports go nowhere while one of these lives. The bell's thread makes one as well; our own
// lines wait for it to end rather than go nowhere.
class QuietStandardError {
 public:
  QuietStandardError();
  ~QuietStandardError();
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  std::unique_lock<std::mutex> hold_;
  int saved_ = -1;
};

}  // namespace host::sdl
