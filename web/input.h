// The web host's input: the page's pointer and keys into the machine of the run under way.
#pragma once

#include <string_view>

#include "host/button_tracker.h"
#include "host/keys.h"
#include "host/layout.h"
#include "machine/machine.h"

namespace host::web {

class Input {
 public:
  // The machine that takes the input; none between runs, when the input goes nowhere.
  void Attach(machine::Machine* machine) { machine_ = machine; }

  // A pointer state in the page's device pixels, buttons as the page numbers them. True when a
  // machine took it.
  bool Pointer(const Layout& layout, int x, int y, int buttons);
  // A key by its place on the keyboard. True when the key types something, whether or not a
  // machine was there to take it.
  bool Key(std::string_view code, KeyModifiers modifiers);
  // The page lost the focus: the releases of the buttons held may never come. True when a machine
  // took it.
  bool FocusLost();

 private:
  machine::Machine* machine_ = nullptr;
  // Its hover interval is zero: every motion reaches the driver as it comes.
  ButtonTracker tracker_;
};

}  // namespace host::web
