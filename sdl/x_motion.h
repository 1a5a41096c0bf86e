// Motion hints from the X server: while no button is held, it sends one motion event and then no
// more until the pointer is asked for, so a hovering 1000 Hz mouse wakes the program once a frame
// and not a thousand times a second.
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

class XMotion {
 public:
  // Finds the window's X connection; without one (another video driver) Usable() stays false and
  // motion comes as SDL reports it.
  explicit XMotion(SDL_Window* window);

  bool Usable() const { return usable_; }

  // Hints while no button is held; every motion while one is, so that a drag sees each position.
  void Hint(bool on);
  // Where the pointer is now, in window pixels; asking arms the next hint. False when the server
  // could not say.
  bool Query(int& x, int& y);

  // With hints SDL does not see every move, and it gives a button event the place of the last one
  // it saw; the server's own event, which SDL hands over first, says where the button really went,
  // and that it was pressed even when SDL swallows the press. The event, its place in window
  // pixels, when `event` is a press or release on this window.
  std::optional<ServerButton> ButtonOf(const SDL_Event& event) const;

 private:
  bool usable_ = false;
  bool hinting_ = false;
  // The X types stay out of this header: a Display* and a Window, and the event mask SDL chose.
  void* display_ = nullptr;
  unsigned long window_ = 0;
  long mask_ = 0;
};

}  // namespace host::sdl
