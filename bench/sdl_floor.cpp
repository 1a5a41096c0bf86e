// The floor as a C++ program: sdl_floor.c built as C++, its failure reported through the C++
// library's error stream, as the game reports its own. The C++ runtime loads and starts as it does
// in any C++ program that uses its library.
#include <iostream>

#define SLIDE_FLOOR_REPORT FloorReport
extern "C" void FloorReport(const char* what, const char* error) {
  std::cerr << "floor: " << what << " (" << error << ")\n";
}

#include "sdl_floor.c"
