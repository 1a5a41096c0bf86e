// Starts a program with the present shim preloaded, noting the monotonic time just before the
// exec, so that start-up is measured from the moment the program begins to load.
// Usage: launch SHIM PROGRAM [ARGUMENTS...], with SLIDE_BENCH_LOG naming the log file.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launch SHIM PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  const char* path = std::getenv("SLIDE_BENCH_LOG");
  if (path == nullptr) {
    std::fprintf(stderr, "launch: SLIDE_BENCH_LOG is not set\n");
    return 2;
  }
  if (setenv("LD_PRELOAD", argv[1], 1) != 0) {
    std::perror("launch: setenv");
    return 2;
  }
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror("launch: cannot open SLIDE_BENCH_LOG");
    return 2;
  }
  timespec now{};
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) {
    std::perror("launch: clock_gettime");
    return 2;
  }
  const std::string line =
      "L " + std::to_string(static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec) + "\n";
  if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
    std::perror("launch: cannot write SLIDE_BENCH_LOG");
    return 2;
  }
  if (close(fd) != 0) {
    std::perror("launch: close");
    return 2;
  }
  execv(argv[2], argv + 2);
  std::perror("launch: exec");
  return 127;
}
