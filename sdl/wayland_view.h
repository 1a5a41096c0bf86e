// Presenting on Wayland, where SDL offers no window surface without its accelerated framebuffer:
// the frame drawn by the CPU into shared memory that the compositor reads as it stands, as the X
// server reads the window surface, with only the part that changed marked as damaged.
//
// The frame goes to a surface of the view's own, laid over SDL's window as a subsurface that takes
// no input and is shown as soon as it is committed. SDL asks for a frame callback on its window's
// surface and marks the whole of it damaged whenever one comes, so every commit of that surface has
// the compositor repaint the whole window; the view commits it only when the window's size or its
// decorations change.
//
// In a window of the host's own (WaylandWindow) there is no SDL surface to work around: the frames
// go to the window's surface itself, and each commit damages only what changed.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "machine/screen.h"
#include "sdl/view.h"

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_shm;
struct wl_subcompositor;
struct wl_subsurface;
struct wl_surface;

namespace host::sdl {

class WaylandWindow;

class WaylandView : public View {
 public:
  // For the window's Wayland surface; nullptr when the window is on another video driver or the
  // compositor offers no shared memory.
  static std::unique_ptr<View> Make(SDL_Window* window);
  // For the surface of the host's own window, whose globals the view borrows.
  static std::unique_ptr<View> Make(const WaylandWindow& window);
  ~WaylandView() override;
  WaylandView(const WaylandView&) = delete;
  WaylandView& operator=(const WaylandView&) = delete;

  // Finds a buffer of the window's size that the compositor has done with; none while it still
  // reads both (a later try finds one). Buffers made anew show nothing known.
  Readiness Prepare(WindowSize shown) override;
  // Draws in the buffer what differs from the frame it holds, and has the compositor show it,
  // told that only what differs from the frame shown changed. With `whole`, SDL's window surface
  // is committed too, for what changed around the frame.
  bool Show(const uint8_t* frame, ScreenRect changed, bool whole) override;

  // What the view binds of the compositor's globals.
  struct Globals;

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

  WaylandView(wl_display* display, wl_surface* window, const Globals& globals);
  explicit WaylandView(const WaylandWindow& window);
  bool MakeBuffers(int width, int height);
  void DropBuffers();
  bool Commit(Buffer& buffer, const WindowRect& damage, bool whole);
  bool InOwnWindow() const { return window_ == nullptr; }

  wl_display* display_;
  // SDL's surface, and the view's own over it; in the host's own window, nothing and the window's
  // surface, and then the view owns neither these nor the globals.
  wl_surface* window_ = nullptr;
  wl_compositor* compositor_;
  wl_subcompositor* subcompositor_ = nullptr;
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
  // Two, so that one can be drawn in while the compositor reads the other.
  std::array<Buffer, 2> buffers_;
  // The one Prepare found, for the Show that follows.
  Buffer* next_ = nullptr;
};

}  // namespace host::sdl
