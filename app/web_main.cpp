// slide on a web page: the program on the page's host, run again whenever the player asks.
#include <cstdio>

#include "app/entry.h"
#include "web/web_host.h"

int main() {
  for (;;) {
    host::web::WebHost host;
    machine::Machine machine(host);
    // Standard error is the browser's console; should writing there fail, there is nowhere else.
    RunEntry(
        machine,
        [](const std::string& report, void*) {
          static_cast<void>(std::fputs(report.c_str(), stderr));
        },
        nullptr);
    host.OfferReplay(machine);
  }
}
