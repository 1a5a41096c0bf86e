// Memory the game writes and a Wayland compositor reads.
#include "sdl/shared_memory.h"

#include <SDL.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host::sdl {

// An anonymous file is stretched from empty to `size`, which is what makes its bytes zero, and
// mapped shared so that writes reach the descriptor's other users. `made` changes only on success.
bool MakeSharedMemory(const char* name, size_t size, const char* what, SharedMemory& made) {
  const int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) {
    SDL_SetError("memfd_create: %s", std::strerror(errno));
    return false;
  }
  void* memory = MAP_FAILED;
  if (ftruncate(fd, static_cast<off_t>(size)) == 0) {
    memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  }
  // Either step may have failed; the error is worded before close, which could change errno.
  if (memory == MAP_FAILED) {
    SDL_SetError("cannot map %s: %s", what, std::strerror(errno));
    close(fd);
    return false;
  }
  made = {fd, memory, size};
  return true;
}

}  // namespace host::sdl
