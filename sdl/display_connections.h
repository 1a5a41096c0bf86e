// The display connections the host sleeps on where SDL's own wait would look at them again and
// again first: X11's, and Wayland's, SDL's or that of the host's own window.
#pragma once

#include <memory>

#include "sdl/window.h"

struct _XDisplay;
struct wl_display;

namespace host::sdl {

// The X connection SDL reads.
std::unique_ptr<DisplayConnection> X11Connection(_XDisplay* display);
// A Wayland connection: SDL's (`sdlReads`), or the host's own window's, which the host reads
// itself where SDL's events are handed out.
std::unique_ptr<DisplayConnection> WaylandConnection(wl_display* display, bool sdlReads);

}  // namespace host::sdl
