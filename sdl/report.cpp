// One warning a run, and standard error silenced while devices are looked for.
#include "sdl/report.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <iostream>

namespace host::sdl {

namespace {

bool warned = false;

// Held while standard error goes nowhere, and while a line of ours is written.
std::mutex& StandardError() {
  static std::mutex held;
  return held;
}

}  // namespace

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
  if (!warned) {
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
