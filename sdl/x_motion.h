// Motion hints from the X server: while no button is held, it sends one motion event and then no
// more until the pointer is asked for, so a hovering 1000 Hz mouse wakes the program once a frame
// and not a thousand times a second.
#pragma once

#include <memory>

#include "sdl/motion_hints.h"

struct _XDisplay;

namespace host::sdl {

class XMotion final : public MotionHints {
 public:
  // For SDL's X window `window`; nullptr when the server sends it no motion to hint.
  static std::unique_ptr<MotionHints> Make(_XDisplay* display, unsigned long window);

  void Hint(bool on) override;
  bool Query(int& x, int& y) override;
  std::optional<ServerButton> ButtonOf(const SDL_Event& event) const override;

 private:
  XMotion(_XDisplay* display, unsigned long window, long mask)
      : display_(display), window_(window), mask_(mask) {}

  // The X types stay out of this header: a Display*, a Window, and the event mask SDL chose.
  _XDisplay* display_;
  unsigned long window_;
  long mask_;
  bool hinting_ = false;
};

}  // namespace host::sdl
