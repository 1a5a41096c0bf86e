// The floor of a running clock: a process that does nothing but wake a hundred times a second,
// as the game must while its clock shows hundredths. What it costs is what waking costs here.
#include <poll.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

int main() {
  for (;;) {
    timespec hundredth{0, 10'000'000};
    if (ppoll(nullptr, 0, &hundredth, nullptr) < 0 && errno != EINTR) {
      std::perror("tick: ppoll");
      return 1;
    }
  }
}
