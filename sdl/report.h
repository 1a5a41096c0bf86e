// What the SDL host says on standard error, and what it keeps the libraries below it from saying.
#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace host::sdl {

// SDL's reason for the failure of `call`, just now. SDL leaves some failures without one; then the
// line names the call and the video driver, which is what a report of the fault needs to say.
std::string Reason(std::string_view call);

// The pointer's looks and the odd lost frame do not stop the game; one line tells the player why
// something looks wrong, with SDL's reason, and the rest of the run stays quiet.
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
