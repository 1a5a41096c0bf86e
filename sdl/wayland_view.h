// Presenting in the host's own Wayland window (WaylandWindow): the frame drawn by the CPU into
// shared memory that the compositor reads as it stands, as the X server reads the window surface,
// straight to the window's surface, with only the part that changed marked as damaged.
//
// The window's surface has one buffer of its size. A compositor that copies what it is given lets
// go of it at once, and each frame is drawn in it again. One that reads it where it lies, as
// weston's software renderer does, keeps it for as long as it is the surface's, and a second
// buffer of the window's size would double the frames' memory for the few cells that change:
// there the changes go to patches instead, subsurfaces over the window that take no input, each
// the size of a part of the screen that changed, with two buffers of that size taken in turn.
// Changes near each other share a patch. Only when the patches would come to the size of a second
// frame, or the whole window must be drawn again, does the window get a new buffer of its size,
// which drops them all. Every buffer is drawn in the output's pixels, at the window's buffer scale;
// a patch lies on whole units of the compositor's, so its edges may cut a screen pixel's square.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/moments.h"
#include "machine/screen.h"
#include "sdl/view.h"

struct wl_buffer;
struct wl_callback;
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
  // For the window's surface; the view borrows the window's globals.
  static std::unique_ptr<View> Make(const WaylandWindow& window);
  ~WaylandView() override;
  WaylandView(const WaylandView&) = delete;
  WaylandView& operator=(const WaylandView&) = delete;

  // Makes the window's buffer when the window has a new size (it then shows nothing known); not
  // now while the compositor still reads both buffers of a patch (a later try finds one free).
  Readiness Prepare(WindowSize shown) override;
  // Draws what changed in the window's buffer if the compositor has let go of it, else in a
  // patch, and has the compositor show it, told that only that much changed.
  bool Show(const uint8_t* frame, const uint8_t* before, ScreenRect changed, bool whole) override;

 private:
  // A buffer in shared memory of its own, and what of the frame it does not yet show.
  struct Buffer {
    wl_buffer* buffer = nullptr;
    SDL_Surface* surface = nullptr;
    void* memory = nullptr;
    size_t size = 0;
    bool busy = false;
    // A new buffer shows nothing known: all of its part of the screen is stale.
    ScreenRect stale;
  };
  struct Patch {
    wl_surface* surface = nullptr;
    wl_subsurface* subsurface = nullptr;
    // The window's pixels it covers, whole units of the compositor's each way, and the part of the
    // screen they show, whole or in part.
    WindowRect at;
    ScreenRect rect;
    std::array<std::unique_ptr<Buffer>, 2> buffers;
  };

  explicit WaylandView(const WaylandWindow& window);
  // The window's pixels a patch over `rect` covers: those that show it, out to whole units.
  WindowRect PatchArea(const ScreenRect& rect) const;
  // The screen pixels shown, whole or in part, in `at`.
  ScreenRect ShownIn(const WindowRect& at) const;
  // A buffer of `width` x `height` pixels; nullptr, with SDL's error set, when none can be had.
  std::unique_ptr<Buffer> MakeBuffer(int width, int height, const char* name);
  static void DropBuffer(std::unique_ptr<Buffer>& b);
  // Draws the stale part of `rect` (a part of the screen) of the frame into a patch's buffer.
  bool DrawPatch(Patch& patch, Buffer& buffer, const uint8_t* frame, ScreenRect changed);
  bool ShowInWindowBuffer(const uint8_t* frame, ScreenRect changed, bool whole);
  // Shows a part that changed in a patch, to be put on the window by its next commit.
  bool ShowInPatch(const uint8_t* frame, ScreenRect changed);
  bool ShowInNewWindowBuffer(const uint8_t* frame);
  // Takes every patch off the window with its next commit; they are dropped once it is made.
  static void HidePatches(std::vector<Patch>& patches);
  void DropPatch(Patch& patch);
  bool CommitWindow(Buffer* buffer, const WindowRect& damage);
  // Before a commit: asks to be told once the compositor shows it, or, when it has shown nothing
  // for a long while, says the window is seen nowhere, so that the game rests as when minimised.
  void WatchFrames();
  static void FrameShown(void* data, wl_callback* callback, uint32_t time);
  void DropAll();

  // The window's, borrowed.
  const WaylandWindow& owner_;
  wl_display* display_;
  wl_compositor* compositor_;
  wl_subcompositor* subcompositor_;
  wl_shm* shm_;
  wl_surface* surface_;
  // In the buffer's pixels, and its pixels to one of the compositor's units.
  WindowSize size_{};
  int scale_ = 1;
  // The scale the window's surface was last given.
  int committedScale_ = 1;
  std::unique_ptr<Buffer> window_;
  std::vector<Patch> patches_;
  // Those to drop once the window's next commit has taken them off.
  std::vector<Patch> dropped_;
  // A compositor tells no client that its window is minimised; it only stops telling it when a
  // frame it was given has been shown. The callback asked with a commit, while none has come.
  wl_callback* frameShown_ = nullptr;
  Clock::time_point frameAskedAt_;
  // The window was said to be seen nowhere, until the compositor shows a frame again.
  bool unseen_ = false;
};

}  // namespace host::sdl
