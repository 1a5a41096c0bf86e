// The pointer and keyboard of a window the host opens itself on Wayland, turned into the SDL
// events the host reads from windows that SDL opens: the same motion, buttons, keys by their place
// (USB HID usages), focus and crossings. The seat also shows the pointer's image over the window,
// and makes a held key's repeats, which Wayland leaves to the client.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "host/moments.h"
#include "host/picture.h"
#include "sdl/key_repeat.h"

struct wl_buffer;
struct wl_compositor;
struct wl_keyboard;
struct wl_pointer;
struct wl_seat;
struct wl_shm;
struct wl_surface;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace host::sdl {

class WaylandSeat {
 public:
  // Takes `seat`; what happens over `surface` is the window's, and over any other surface (the
  // decorations') is not.
  WaylandSeat(wl_seat* seat, wl_surface* surface, wl_compositor* compositor, wl_shm* shm);
  ~WaylandSeat();
  WaylandSeat(const WaylandSeat&) = delete;
  WaylandSeat& operator=(const WaylandSeat&) = delete;

  // Pixels of the window's buffer to one of the compositor's units: the pointer's positions are
  // told in those pixels, and its image is drawn in them. An image set before a change of scale
  // is set again after it.
  void SetScale(int scale) { scale_ = scale; }
  void ShowPointer(bool visible);
  // The pointer's image over the window from now on, its tip at the top left; false, with SDL's
  // error set, when the compositor's shared memory will not take it.
  bool SetPointerImage(const Picture& image);

  // When the held key's next repeat is due.
  std::optional<Clock::time_point> NextMoment() const { return repeat_.NextMoment(); }
  // Hands the repeats due by `now` to SDL's queue.
  void Tend(Clock::time_point now);

 private:
  struct Events;
  void Capabilities(uint32_t capabilities);
  void SetCursor();
  // The keymap, read only when a key is first pressed: a game played with the mouse alone never
  // spends the time to compile it.
  bool LoadKeymap();
  void PushKey(uint32_t code, bool repeat);
  void PushPointer(uint32_t type, uint8_t button);

  wl_seat* seat_;
  wl_surface* surface_;
  wl_compositor* compositor_;
  wl_shm* shm_;
  wl_pointer* pointer_ = nullptr;
  wl_keyboard* keyboard_ = nullptr;

  // The pointer is over the window (not its decorations) since the enter numbered `enterSerial_`.
  bool over_ = false;
  uint32_t enterSerial_ = 0;
  int scale_ = 1;
  // In the window's pixels.
  int x_ = 0;
  int y_ = 0;
  bool visible_ = true;
  wl_surface* cursor_ = nullptr;
  // The scale its buffer is drawn at.
  int cursorScale_ = 1;
  wl_buffer* image_ = nullptr;

  xkb_context* xkb_ = nullptr;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
  // The keymap as the compositor handed it, until it is read.
  int keymapFd_ = -1;
  uint32_t keymapSize_ = 0;
  // The modifiers the compositor last reported, for a keymap read after the report.
  uint32_t depressed_ = 0;
  uint32_t latched_ = 0;
  uint32_t locked_ = 0;
  uint32_t group_ = 0;
  bool focused_ = false;
  KeyRepeat repeat_;
};

}  // namespace host::sdl
