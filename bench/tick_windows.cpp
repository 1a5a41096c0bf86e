// The floor of a running clock under wine: a process that does nothing but wake a hundred times a
// second, waiting on its message queue as a program with a window does. Under wine that wait, like
// the game's, is a round trip to the wine server, and what it costs both sides is what waking
// costs there.
#include <windows.h>

#include <cstdio>

int main() {
  for (;;) {
    if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT) == WAIT_FAILED) {
      std::fprintf(stderr, "tick: cannot wait (error %lu)\n", GetLastError());
      return 1;
    }
  }
}
