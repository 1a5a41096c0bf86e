// How the program leaves: EndProgram and fatal errors unwind to the process entry.
#pragma once

#include <cstdint>
#include <string>

struct ProgramExit {
  int status;
};

struct FatalError {
  int16_t code;
  std::string message;   // Shift JIS, as the machine reports it
  std::string location;  // where the error arose
};
