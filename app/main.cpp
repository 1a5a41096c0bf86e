// slide: the sliding-tile puzzle in a window of its own.
#include <iostream>

#include "app/entry.h"
#include "sdl/sdl_host.h"

int main() {
  std::string error;
  std::unique_ptr<host::sdl::SdlHost> host = host::sdl::SdlHost::Open(error);
  if (!host) {
    host::sdl::SdlHost::ReportStartFailure(error);
    return 1;
  }
  machine::Machine machine(*host);
  return RunEntry(machine, std::cerr);
}
