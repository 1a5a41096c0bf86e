// Presenting on Wayland, where SDL offers no window surface without its accelerated framebuffer:
// the frame drawn by the CPU into shared memory that the compositor reads as it stands, as the X
// server reads the window surface, with only the part that changed marked as damaged.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/screen.h"
#include "sdl/view.h"

struct wl_buffer;
struct wl_display;
struct wl_shm;
struct wl_surface;

namespace host::sdl {

class WaylandView : public View {
 public:
  // For the window's Wayland surface; nullptr when the window is on another video driver or the
  // compositor offers no shared memory.
  static std::unique_ptr<View> Make(SDL_Window* window);
  ~WaylandView() override;
  WaylandView(const WaylandView&) = delete;
  WaylandView& operator=(const WaylandView&) = delete;

  // Finds a buffer of the window's size that the compositor has done with; none while it still
  // reads both (a later try finds one). Buffers made anew show nothing known.
  Readiness Prepare() override;
  // Draws in the buffer what differs from the frame it holds, and has the compositor show it,
  // told that only what differs from the frame shown changed.
  bool Show(const uint8_t* frame, ScreenRect changed, bool whole) override;

 private:
  // A buffer the compositor reads, and the composed frame it holds.
  struct Buffer {
    wl_buffer* buffer = nullptr;
    SDL_Surface* surface = nullptr;
    bool busy = false;
    // Until something has been drawn in it whole, what it holds is not known.
    bool known = false;
    std::vector<uint8_t> frame =
        std::vector<uint8_t>(machine::kScreenWidth * machine::kScreenHeight);
  };
  static void Released(void* data, wl_buffer* buffer);

  WaylandView(SDL_Window* window, wl_display* display, wl_surface* surface, wl_shm* shm)
      : window_(window), display_(display), surface_(surface), shm_(shm) {}
  bool MakeBuffers(int width, int height);
  void DropBuffers();

  SDL_Window* window_;
  wl_display* display_;
  wl_surface* surface_;
  wl_shm* shm_;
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
