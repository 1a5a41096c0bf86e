// The one key table of every host: a key of today's keyboard, named by its place, to the bytes
// that the machine's keyboard puts in the key buffer for it.
//
// Keys are named by where they are, not by what the desktop's layout prints on them: as a USB HID
// usage (which is what SDL's scancodes are) or as the name a browser gives the same place
// (KeyboardEvent.code). Every key that types something on the old machine's keyboard gives exactly
// one entry: a character code where the machine's keyboard has one, and otherwise a zero byte and
// the key's scan code. Only Escape gives code 27, since the program ends on it; nothing gives a
// sequence that starts with it. F11, and Enter with Alt, belong to the host, which toggles
// fullscreen on them: they never reach the machine.
#pragma once

#include <string>
#include <string_view>

namespace host {

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool numLock = false;
  bool capsLock = false;
};

// The bytes of one key-buffer entry, or "" for a key that types nothing (a modifier alone, a lock,
// a key the table does not know).
std::string KeyBytesForUsage(int usage, KeyModifiers mods);
std::string KeyBytesForCode(std::string_view code, KeyModifiers mods);

// F11 alone or with any modifier, and Enter or the keypad's Enter with either Alt.
bool TogglesFullscreen(int usage, KeyModifiers mods);

}  // namespace host
