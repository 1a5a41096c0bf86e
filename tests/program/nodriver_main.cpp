// slide_nodriver: the program's entry on a machine with no mouse driver installed.
#include <iostream>

#include "app/entry.h"
#include "host/memory_host.h"

int main() {
  host::MemoryHost host;
  machine::Machine machine(host, {.mouseDriverInstalled = false});
  return RunEntry(machine, std::cerr);
}
