// slide: the sliding-tile puzzle in a window of its own.
#include <iostream>

#include "app/entry.h"
#include "sdl/sdl_host.h"

int main() {
  std::string error;
  std::unique_ptr<platform::SdlHost> host = platform::SdlHost::Open(error);
  if (!host) {
    platform::SdlHost::ReportStartFailure(error);
    return 1;
  }
  platform::Machine machine(*host);
  return RunEntry(machine, std::cerr);
}
