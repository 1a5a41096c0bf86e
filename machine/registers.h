// The processor registers a software interrupt takes and leaves, as the machine's ABI lays them
// out.
#pragma once

#include <cstdint>

// Eight 16-bit words, in the order the interrupt call copies them.
struct RegisterRecord {
  int16_t ax = 0;
  int16_t bx = 0;
  int16_t cx = 0;
  int16_t dx = 0;
  int16_t bp = 0;
  int16_t si = 0;
  int16_t di = 0;
  int16_t flags = 0;
};
