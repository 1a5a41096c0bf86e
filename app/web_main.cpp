// slide on a web page: the program on the page's host, run again whenever the player asks.
#include <iostream>

#include "app/entry.h"
#include "web/web_host.h"

int main() {
  for (;;) {
    host::web::WebHost host;
    machine::Machine machine(host);
    RunEntry(machine, std::cerr);
    host.OfferReplay(machine);
  }
}
