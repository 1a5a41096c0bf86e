// Memory the game writes and a Wayland compositor reads: an anonymous file, mapped, whose
// descriptor becomes a pool of buffers.
#pragma once

#include <cstddef>

namespace host::sdl {

struct SharedMemory {
  int fd = -1;
  void* memory = nullptr;
  size_t size = 0;
};

// A file of `size` zero bytes called `name`, mapped for writing. False, with SDL's error naming
// `what`, when the system gives none; the caller closes the descriptor once the pool holds it.
bool MakeSharedMemory(const char* name, size_t size, const char* what, SharedMemory& made);

}  // namespace host::sdl
