// Presenting in the host's own Wayland window (WaylandWindow): the frame drawn by the CPU into
// shared memory that the compositor reads as it stands, as the X server reads the window surface,
// straight to the window's surface, with only the part that changed marked as damaged.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>

#include "host/changed_frame.h"
#include "sdl/view.h"

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_shm;
struct wl_surface;

namespace host::sdl {

class WaylandWindow;

class WaylandView : public View {
 public:
  // For the window's surface; the view borrows the window's globals.
  static std::unique_ptr<View> Make(const WaylandWindow& window);
  ~WaylandView() override;
  WaylandView(const WaylandView&) = delete;
  WaylandView& operator=(const WaylandView&) = delete;

  // Finds a buffer of the window's size that the compositor has done with; none while it still
  // reads both (a later try finds one). Buffers made anew show nothing known.
  Readiness Prepare(WindowSize shown) override;
  // Draws in the buffer what differs from the frame it holds, and has the compositor show it,
  // told that only what differs from the frame shown changed.
  bool Show(const uint8_t* frame, ScreenRect changed, bool whole) override;

 private:
  // A buffer the compositor reads, and the composed frame it holds.
  struct Buffer {
    wl_buffer* buffer = nullptr;
    SDL_Surface* surface = nullptr;
    bool busy = false;
    ShownFrame frame;
  };
  static void Released(void* data, wl_buffer* buffer);

  explicit WaylandView(const WaylandWindow& window);
  bool MakeBuffers(int width, int height);
  void DropBuffers();
  bool Commit(Buffer& buffer, const WindowRect& damage);

  // The window's, borrowed.
  wl_display* display_;
  wl_compositor* compositor_;
  wl_shm* shm_;
  wl_surface* surface_;
  int width_ = 0;
  int height_ = 0;
  void* memory_ = nullptr;
  size_t size_ = 0;
  // Two, so that one can be drawn in while the compositor reads the other.
  std::array<Buffer, 2> buffers_;
  // The one Prepare found, for the Show that follows.
  Buffer* next_ = nullptr;
};

}  // namespace host::sdl
