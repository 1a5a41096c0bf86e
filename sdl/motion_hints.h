// What the window system can do for hovering: send one motion and then none until asked where the
// pointer is, so that a hovering 1000 Hz mouse wakes the program once a frame. Only X has it; every
// other window takes NoMotionHints, and motion comes as SDL reports it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace host::sdl {

struct ServerButton {
  // Numbered as SDL numbers its buttons (1 left, 2 middle, 3 right), which is the server's way.
  uint8_t button = 0;
  bool press = false;
  int x = 0;
  int y = 0;
};

class MotionHints {
 public:
  virtual ~MotionHints() = default;

  // Hints while no button is held; every motion while one is, so that a drag sees each position.
  virtual void Hint(bool on) = 0;
  // Where the pointer is now, in window pixels; asking arms the next hint. False when the server
  // could not say.
  virtual bool Query(int& x, int& y) = 0;
  // With hints SDL does not see every move, and it gives a button event the place of the last one
  // it saw; the server's own event, which SDL hands over first, says where the button really went,
  // and that it was pressed even when SDL swallows the press. The event, its place in window
  // pixels, when `event` is a press or release on this window.
  virtual std::optional<ServerButton> ButtonOf(const SDL_Event& event) const = 0;
};

class NoMotionHints final : public MotionHints {
 public:
  void Hint(bool /*on*/) override {}
  bool Query(int& /*x*/, int& /*y*/) override { return false; }
  std::optional<ServerButton> ButtonOf(const SDL_Event& /*event*/) const override {
    return std::nullopt;
  }
};

}  // namespace host::sdl
