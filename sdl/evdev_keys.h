// Keys as a Linux keyboard names them (the evdev codes a Wayland compositor sends), turned into
// the names by place that the key table reads: USB HID usages, as SDL's scancodes are.
#pragma once

#include <cstdint>

namespace host::sdl {

// The usage of the key at evdev code `code`, or 0 for a key that types nothing on the machine and
// is not the host's own.
int UsageForEvdev(uint32_t code);

}  // namespace host::sdl
