// slide: the sliding-tile puzzle in a window of its own.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "app/entry.h"
#include "sdl/report.h"
#include "sdl/sdl_host.h"

namespace {

// Started with standard input, output or error closed, the process would hand that number to the
// next thing it opens, the display's connection say, and what it writes on standard error would
// go to the display server. The null device stands in for each one closed, before anything opens.
// Where there is no such question to ask (Windows), there is no /dev/null either.
void FillClosedStandardStreams() {
#if defined(F_GETFD)
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
      continue;
    }
    // Those below are open by now, so this number is the lowest free one, which open takes.
    if (open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY) < 0) {
      // Nothing can stand in: the number stays free, as the process was started.
      return;
    }
  }
#endif
}

}  // namespace

int main() {
  FillClosedStandardStreams();
  std::string error;
  std::unique_ptr<host::sdl::SdlHost> host = host::sdl::SdlHost::Open(error);
  if (!host) {
    host::sdl::SdlHost::ReportStartFailure(error);
    return 1;
  }
  machine::Machine machine(*host);
  try {
    return RunEntry(machine, std::cerr);
  } catch (const host::sdl::DisplayLost& lost) {
    std::cerr << "slide: " << lost.message << '\n';
    return 1;
  }
}
