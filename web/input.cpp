// Input: the page's pointer through the window layout and the button tracker, its keys through the
// key table.
#include "web/input.h"

#include <string>

#include "host/keys.h"

namespace host::web {

namespace {

// The page numbers its buttons as the driver does: 1 primary, 2 secondary, 4 middle.
uint16_t ButtonsOf(int pageButtons) {
  uint16_t buttons = 0;
  if ((pageButtons & 1) != 0) {
    buttons |= static_cast<uint16_t>(machine::Button::kLeft);
  }
  if ((pageButtons & 2) != 0) {
    buttons |= static_cast<uint16_t>(machine::Button::kRight);
  }
  if ((pageButtons & 4) != 0) {
    buttons |= static_cast<uint16_t>(machine::Button::kMiddle);
  }
  return buttons;
}

}  // namespace

bool Input::Pointer(const Layout& layout, int x, int y, int buttons) {
  if (machine_ == nullptr) {
    return false;
  }
  const auto now = Clock::now();
  DriverSink sink(machine_->mouse);
  tracker_.State(sink, ScreenPointAt(layout, x, y), ButtonsOf(buttons), now);
  if (tracker_.HoverDue(now)) {
    tracker_.SendHover(sink, std::nullopt, now);
  }
  return true;
}

bool Input::Key(std::string_view code, KeyModifiers modifiers) {
  std::string bytes = KeyBytesForCode(code, modifiers);
  if (bytes.empty()) {
    return false;
  }
  if (machine_ != nullptr) {
    machine_->keys.Push(std::move(bytes));
  }
  return true;
}

bool Input::FocusLost() {
  if (machine_ == nullptr) {
    return false;
  }
  DriverSink sink(machine_->mouse);
  tracker_.FocusLost(sink);
  return true;
}

}  // namespace host::web
