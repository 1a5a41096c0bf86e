// The process entry shared by the real program and its test harnesses.
#pragma once

#include <ostream>

#include "machine/machine.h"

// Runs the program on `machine` and returns its exit status: 0 by every way out, 1 after a fatal
// error, whose report goes to `err` in UTF-8.
int RunEntry(machine::Machine& machine, std::ostream& err);
