// The process entry shared by the real program and its test harnesses.
#pragma once

#include <ostream>
#include <string>

#include "machine/machine.h"

// Takes the report of a fatal error: a blank line, the machine's message, where the error arose,
// each line ended, in UTF-8.
using FatalReport = void (*)(const std::string& report, void* context);

// Runs the program on `machine` and returns its exit status: 0 by every way out, 1 after a fatal
// error, whose report goes to `report`. The page's program takes this one: a stream of the C++
// library would bring its locales into the download and their set-up before the first frame.
int RunEntry(machine::Machine& machine, FatalReport report, void* context);

// The same, with the report written to `err`.
inline int RunEntry(machine::Machine& machine, std::ostream& err) {
  return RunEntry(
      machine,
      [](const std::string& report, void* stream) {
        *static_cast<std::ostream*>(stream) << report << std::flush;
      },
      &err);
}
