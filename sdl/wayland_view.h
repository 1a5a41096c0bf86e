// Presenting on Wayland, where SDL offers no window surface without its accelerated framebuffer:
// the frame drawn by the CPU into shared memory that the compositor reads as it stands, as the X
// server reads the window surface, with only the part that changed marked as damaged.
//
// The frame goes to a surface of the view's own, laid over SDL's window as a subsurface that takes
// no input and is shown as soon as it is committed. SDL asks for a frame callback on its window's
// surface and marks the whole of it damaged whenever one comes, so every commit of that surface has
// the compositor repaint the whole window; the view commits it only when the window's size or its
// decorations change.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/screen.h"

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

namespace host::sdl {

class WaylandView {
 public:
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

  // What the view binds of the compositor's globals.
  struct Globals;

  // For the window's Wayland surface; nullptr when the window is on another video driver or the
  // compositor offers no shared memory.
  static std::unique_ptr<WaylandView> Make(SDL_Window* window);
  ~WaylandView();
  WaylandView(const WaylandView&) = delete;
  WaylandView& operator=(const WaylandView&) = delete;

  // A buffer of the window's size that the compositor has done with, to draw the next frame in;
  // nullptr when it still reads both (a later try finds one), or with `failed` when none can be
  // made.
  Buffer* FreeBuffer(int width, int height, bool& failed);
  // Has the compositor show the buffer, told that only `damage` changed since the last one. With
  // `whole`, SDL's window surface is committed too, for what changed around the frame.
  bool Present(Buffer& buffer, const SDL_Rect& damage, bool whole);
  // Whether the buffers were made anew since the last present: all that they show is new.
  bool Fresh() const { return fresh_; }

 private:
  WaylandView(wl_display* display, wl_surface* window, const Globals& globals);
  bool MakeBuffers(int width, int height);
  void DropBuffers();

  wl_display* display_;
  // SDL's surface, and the view's own over it.
  wl_surface* window_;
  wl_compositor* compositor_;
  wl_subcompositor* subcompositor_;
  wl_shm* shm_;
  wl_surface* surface_ = nullptr;
  wl_subsurface* subsurface_ = nullptr;
  // What SDL's surface shows under the view's, black, the window's size: the compositor takes its
  // size for the window's, and its input for the window's input.
  wl_buffer* under_ = nullptr;
  bool underShown_ = false;
  int width_ = 0;
  int height_ = 0;
  void* memory_ = nullptr;
  size_t size_ = 0;
  bool fresh_ = true;
  // Two, so that one can be drawn in while the compositor reads the other.
  std::array<Buffer, 2> buffers_;
};

}  // namespace host::sdl
