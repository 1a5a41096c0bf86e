// One warning a run, the line for a lost display, and standard error silenced while devices are
// looked for.
#include "sdl/report.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <utility>

namespace host::sdl {

namespace {

bool warned = false;
// The Wayland connection the window speaks through, when it does, and how to ask for its error.
const void* wayland = nullptr;
int (*waylandError)(const void* display) = nullptr;

std::string WaylandLossLine(const std::string& reason) {
  // The library finds the display by this name, and without one by its own default.
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return std::string("lost the connection to the Wayland display ") +
         (name != nullptr ? name : "wayland-0") + " (" + reason + ")";
}

// What to say when the Wayland connection has failed; nothing while it holds, or where SDL speaks
// no Wayland.
std::optional<std::string> WaylandLoss() {
  if (waylandError == nullptr) {
    return std::nullopt;
  }
  const int error = waylandError(wayland);
  if (error == 0) {
    return std::nullopt;
  }
  return WaylandLossLine(std::strerror(error));
}

// Held while standard error goes nowhere, and while a line of ours is written.
std::mutex& StandardError() {
  static std::mutex held;
  return held;
}

}  // namespace

void WatchWaylandError(int (*errorOf)(const void* display), const void* display) {
  waylandError = errorOf;
  wayland = display;
}

void ThrowDisplayLost() {
  ThrowIfDisplayLost();
  // A write to a closed connection leaves the library's own error unset.
  throw DisplayLost{WaylandLossLine(SDL_GetError())};
}

void ThrowIfDisplayLost() {
  if (std::optional<std::string> loss = WaylandLoss()) {
    throw DisplayLost{std::move(*loss)};
  }
}

std::string Reason(std::string_view call) {
  const std::string said = SDL_GetError();
  if (!said.empty()) {
    return said;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  return std::string(call) + " failed without a reason, video driver " +
         (driver != nullptr ? driver : "none");
}

void Warn(std::string_view what, std::string_view call) {
  if (!warned && !WaylandLoss()) {
    warned = true;
    const std::lock_guard lock(StandardError());
    std::cerr << "slide: " << what << " (" << Reason(call) << ")\n";
  }
}

// Where there is no fcntl (Windows) there is no /dev/null either, and a program with windows of
// its own has no standard error a player would see: there is nothing to quiet.
#if defined(F_DUPFD_CLOEXEC)

QuietStandardError::QuietStandardError() : hold_(StandardError()) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) {
    return;
  }
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  if (saved_ >= 0 && dup2(null, STDERR_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
  close(null);
}

QuietStandardError::~QuietStandardError() {
  if (saved_ >= 0) {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
}

#else

QuietStandardError::QuietStandardError() = default;
QuietStandardError::~QuietStandardError() = default;

#endif

}  // namespace host::sdl
