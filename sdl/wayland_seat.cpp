// Each of the seat's events as the SDL event a window of SDL's own would have brought.
#include "sdl/wayland_seat.h"

#include <SDL.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <cmath>

#include "sdl/evdev_keys.h"
#include "sdl/report.h"
#include "sdl/shared_memory.h"

namespace host::sdl {

namespace {

// xkbcommon numbers keys as the X server does: the evdev code plus 8.
constexpr uint32_t kXkbOffset = 8;

// The pixel of the window's buffer under a position in the compositor's units.
int Whole(wl_fixed_t at, int scale) {
  // Floor rather than a plain cast, which rounds towards zero: a position just left of the window,
  // as in a drag out of it, becomes -1 and not 0. At scale 2, 10.75 units is 21.5 and so pixel 21.
  return static_cast<int>(std::floor(wl_fixed_to_double(at) * scale));
}

void Push(SDL_Event& event) {
  event.common.timestamp = SDL_GetTicks();
  // SDL returns 0 for an event that a filter dropped, which is no failure; a negative result means
  // that the event is lost.
  if (SDL_PushEvent(&event) < 0) {
    Warn("cannot take the window's input", "SDL_PushEvent");
  }
}

// The window number stays 0, here as in the pointer and key events below, because SDL did not make
// this window.
void PushWindowEvent(uint8_t what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  Push(event);
}

// SDL numbers its buttons from 1, which leaves 0 to mean a button with no counterpart here; Button
// drops those.
uint8_t SdlButton(uint32_t button) {
  switch (button) {
    case BTN_LEFT:
      return SDL_BUTTON_LEFT;
    case BTN_RIGHT:
      return SDL_BUTTON_RIGHT;
    case BTN_MIDDLE:
      return SDL_BUTTON_MIDDLE;
    default:
      return 0;
  }
}

}  // namespace

// The callbacks libwayland calls, nested so that they can reach the seat's private members. Their
// `data` is the WaylandSeat given when the listener was added.
struct WaylandSeat::Events {
  static WaylandSeat& Of(void* data) { return *static_cast<WaylandSeat*>(data); }

  static void Capabilities(void* data, wl_seat* /*seat*/, uint32_t capabilities) {
    Of(data).Capabilities(capabilities);
  }
  static void Name(void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}

  static void Enter(void* data, wl_pointer* /*pointer*/, uint32_t serial, wl_surface* surface,
                    wl_fixed_t x, wl_fixed_t y) {
    WaylandSeat& seat = Of(data);
    // Kept for other surfaces too, ahead of the test, so that it is the number of the latest enter
    // whatever the pointer entered.
    seat.enterSerial_ = serial;
    seat.over_ = surface == seat.surface_;
    if (!seat.over_) {
      return;
    }
    // The compositor leaves the pointer's image undefined after an enter, so it is set anew each
    // time; `over_` must be true by now, or SetCursor does nothing.
    seat.SetCursor();
    PushWindowEvent(SDL_WINDOWEVENT_ENTER);
    // Stored without Motion's comparison: the place of entry is told even when it equals the last
    // one known.
    seat.x_ = Whole(x, seat.scale_);
    seat.y_ = Whole(y, seat.scale_);
    seat.PushPointer(SDL_MOUSEMOTION, 0);
  }
  static void Leave(void* data, wl_pointer* /*pointer*/, uint32_t /*serial*/, wl_surface* surface) {
    WaylandSeat& seat = Of(data);
    // Leaving a decoration brings no event, as its enter left `over_` false.
    if (seat.over_ && surface == seat.surface_) {
      PushWindowEvent(SDL_WINDOWEVENT_LEAVE);
    }
    seat.over_ = false;
  }
  static void Motion(void* data, wl_pointer* /*pointer*/, uint32_t /*time*/, wl_fixed_t x,
                     wl_fixed_t y) {
    WaylandSeat& seat = Of(data);
    const int wx = Whole(x, seat.scale_);
    const int wy = Whole(y, seat.scale_);
    // Movement within one pixel is not told: at scale 1, going from 10.2 to 10.8 stays at 10 and
    // pushes nothing.
    if (!seat.over_ || (wx == seat.x_ && wy == seat.y_)) {
      return;
    }
    seat.x_ = wx;
    seat.y_ = wy;
    seat.PushPointer(SDL_MOUSEMOTION, 0);
  }
  static void Button(void* data, wl_pointer* /*pointer*/, uint32_t /*serial*/, uint32_t /*time*/,
                     uint32_t button, uint32_t state) {
    WaylandSeat& seat = Of(data);
    const uint8_t which = SdlButton(button);
    if (seat.over_ && which != 0) {
      // Wayland's button event has no position, so PushPointer uses the one kept from the last
      // enter or motion.
      seat.PushPointer(
          state == WL_POINTER_BUTTON_STATE_PRESSED ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
          which);
    }
  }
  // The wheel does nothing here, but these handlers must exist: libwayland aborts when an event
  // arrives whose listener entry is null.
  static void Axis(void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*time*/, uint32_t /*axis*/,
                   wl_fixed_t /*value*/) {}
  static void Frame(void* /*data*/, wl_pointer* /*pointer*/) {}
  static void AxisSource(void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*source*/) {}
  static void AxisStop(void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*time*/,
                       uint32_t /*axis*/) {}
  static void AxisDiscrete(void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*axis*/,
                           int32_t /*discrete*/) {}

  static void Keymap(void* data, wl_keyboard* /*keyboard*/, uint32_t format, int32_t fd,
                     uint32_t size) {
    WaylandSeat& seat = Of(data);
    // The descriptor is ours to close from the moment it arrives; one still here belongs to a
    // keymap that was replaced before any key needed it.
    if (seat.keymapFd_ >= 0) {
      close(seat.keymapFd_);
    }
    seat.keymapFd_ = -1;
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
      close(fd);
      return;
    }
    seat.keymapFd_ = fd;
    seat.keymapSize_ = size;
    // A keymap already read is stale now: the next key reads the new one.
    xkb_state_unref(seat.state_);
    xkb_keymap_unref(seat.keymap_);
    // A null `state_` is what makes LoadKeymap read again, and clearing both keeps the next unref
    // from releasing them twice.
    seat.state_ = nullptr;
    seat.keymap_ = nullptr;
  }
  static void KeyboardEnter(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/,
                            wl_surface* surface, wl_array* /*keys*/) {
    WaylandSeat& seat = Of(data);
    // Keys already held when the focus arrives are passed over: they bring neither a key event nor
    // repeats.
    if (surface == seat.surface_ && !seat.focused_) {
      seat.focused_ = true;
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
  }
  static void KeyboardLeave(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/,
                            wl_surface* surface) {
    WaylandSeat& seat = Of(data);
    if (surface == seat.surface_ && seat.focused_) {
      seat.focused_ = false;
      // The release of a key still held goes to another window, so its repeats have to end here.
      seat.repeat_.Stop();
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    }
  }
  static void Key(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/, uint32_t /*time*/,
                  uint32_t key, uint32_t state) {
    WaylandSeat& seat = Of(data);
    if (!seat.focused_) {
      return;
    }
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
      // A release ends the key's repeats and pushes no SDL event, so it needs no keymap.
      seat.repeat_.Release(key);
      return;
    }
    if (!seat.LoadKeymap()) {
      return;
    }
    // The keymap decides which keys repeat, so it has to be loaded first. The offset is for
    // xkbcommon alone: the A key, evdev code 30, is looked up as 38, while `repeat_` and PushKey
    // get 30.
    seat.repeat_.Press(key, xkb_keymap_key_repeats(seat.keymap_, key + kXkbOffset) != 0,
                       Clock::now());
    seat.PushKey(key, false);
  }
  static void Modifiers(void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/,
                        uint32_t depressed, uint32_t latched, uint32_t locked, uint32_t group) {
    WaylandSeat& seat = Of(data);
    seat.depressed_ = depressed;
    seat.latched_ = latched;
    seat.locked_ = locked;
    seat.group_ = group;
    if (seat.state_ != nullptr) {
      // Wayland reports one layout group with the others already merged in; it goes in as the
      // locked layout, and the depressed and latched layouts stay 0.
      xkb_state_update_mask(seat.state_, depressed, latched, locked, 0, 0, group);
    }
  }
  static void RepeatInfo(void* data, wl_keyboard* /*keyboard*/, int32_t rate, int32_t delay) {
    Of(data).repeat_.Configure(rate, std::chrono::milliseconds(delay));
  }

  // Filled in by name, so that the events of later versions, never sent at the versions bound,
  // stay empty whatever version of the library the host is built with.
  static inline const wl_seat_listener kSeat = [] {
    wl_seat_listener l{};
    l.capabilities = Capabilities;
    l.name = Name;
    return l;
  }();
  static inline const wl_pointer_listener kPointer = [] {
    wl_pointer_listener l{};
    l.enter = Enter;
    l.leave = Leave;
    l.motion = Motion;
    l.button = Button;
    l.axis = Axis;
    l.frame = Frame;
    l.axis_source = AxisSource;
    l.axis_stop = AxisStop;
    l.axis_discrete = AxisDiscrete;
    return l;
  }();
  static inline const wl_keyboard_listener kKeyboard = [] {
    wl_keyboard_listener l{};
    l.keymap = Keymap;
    l.enter = KeyboardEnter;
    l.leave = KeyboardLeave;
    l.key = Key;
    l.modifiers = Modifiers;
    l.repeat_info = RepeatInfo;
    return l;
  }();
};

WaylandSeat::WaylandSeat(wl_seat* seat, wl_surface* surface, wl_compositor* compositor, wl_shm* shm)
    : seat_(seat), surface_(surface), compositor_(compositor), shm_(shm) {
  // libwayland keeps both addresses and copies neither, so the listener is static and the seat
  // must stay where it is. The answer comes when events are next dispatched, and Capabilities then
  // takes the pointer and keyboard.
  wl_seat_add_listener(seat_, &Events::kSeat, this);
}

WaylandSeat::~WaylandSeat() {
  // As if every device were unplugged: the pointer and keyboard go before the cursor's surface and
  // the seat. The window's surface, the compositor and the shared memory global are left to their
  // owner.
  Capabilities(0);
  if (image_ != nullptr) {
    wl_buffer_destroy(image_);
  }
  if (cursor_ != nullptr) {
    wl_surface_destroy(cursor_);
  }
  if (keymapFd_ >= 0) {
    close(keymapFd_);
  }
  xkb_state_unref(state_);
  xkb_keymap_unref(keymap_);
  xkb_context_unref(xkb_);
  wl_seat_destroy(seat_);
}

// Each report is the full set of devices, and may come again as they are plugged in or out. The
// null tests make a device that was there before keep its object, so it is not bound twice.
void WaylandSeat::Capabilities(uint32_t capabilities) {
  const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (pointer && pointer_ == nullptr) {
    pointer_ = wl_seat_get_pointer(seat_);
    if (pointer_ != nullptr) {
      wl_pointer_add_listener(pointer_, &Events::kPointer, this);
    }
  } else if (!pointer && pointer_ != nullptr) {
    wl_pointer_destroy(pointer_);
    pointer_ = nullptr;
    // No leave comes from a pointer that is destroyed; a later one counts as outside until its own
    // enter.
    over_ = false;
  }
  if (keyboard && keyboard_ == nullptr) {
    keyboard_ = wl_seat_get_keyboard(seat_);
    if (keyboard_ != nullptr) {
      wl_keyboard_add_listener(keyboard_, &Events::kKeyboard, this);
    }
  } else if (!keyboard && keyboard_ != nullptr) {
    wl_keyboard_destroy(keyboard_);
    keyboard_ = nullptr;
    // No release can come from this keyboard any more, so a held key would go on repeating.
    repeat_.Stop();
  }
}

// Tells the position in `x_` and `y_`, so callers update those first. Relative motion stays 0, and
// each press counts as a single click.
void WaylandSeat::PushPointer(uint32_t type, uint8_t button) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x_;
    event.motion.y = y_;
  } else {
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x_;
    event.button.y = y_;
  }
  Push(event);
}

// With the pointer elsewhere this is just remembered, and the next Enter applies it.
void WaylandSeat::ShowPointer(bool visible) {
  visible_ = visible;
  SetCursor();
}

void WaylandSeat::SetCursor() {
  if (pointer_ == nullptr || !over_) {
    return;
  }
  const bool drawn = visible_ && image_ != nullptr;
  // A null surface hides the pointer, which also happens while no image has been set. The
  // compositor heeds the request only with the serial of the latest enter.
  wl_pointer_set_cursor(pointer_, enterSerial_, drawn ? cursor_ : nullptr, 0, 0);
}

bool WaylandSeat::SetPointerImage(const Picture& image) {
  if (cursor_ == nullptr) {
    cursor_ = wl_compositor_create_surface(compositor_);
    if (cursor_ == nullptr) {
      SDL_SetError("the compositor made no surface for the pointer");
      return false;
    }
  }
  // A buffer drawn at a scale is a whole number of units each way: clear pixels make it up.
  const int width = (image.width + scale_ - 1) / scale_ * scale_;
  // Rounded up to a multiple of the scale: 17 rows at scale 2 make (17 + 1) / 2 * 2 = 18, the last
  // of them clear.
  const int height = (image.height + scale_ - 1) / scale_ * scale_;
  const int stride = width * 4;
  const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
  SharedMemory shared;
  if (!MakeSharedMemory("slide-pointer", size, "the pointer's image", shared)) {
    return false;
  }
  const int fd = shared.fd;
  void* memory = shared.memory;
  // The compositor's pixels: 0xAARRGGBB, the colours already multiplied by the alpha.
  auto* pixels = static_cast<uint32_t*>(memory);
  std::fill_n(pixels, size / 4, 0U);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The image's rows are `image.width` long and the buffer's `width`, which may be more, so
      // the two are indexed apart.
      const uint8_t* rgba = image.rgba.data() + (static_cast<size_t>(y) * image.width + x) * 4;
      const uint32_t alpha = rgba[3];
      // Adding 127 rounds to the nearest: 150 at alpha 100 gives 15127 / 255 = 59, where plain
      // division gives 58. A channel of 255 gives exactly the alpha, so no colour exceeds it, as
      // multiplied pixels require.
      auto times = [alpha](uint8_t c) { return (uint32_t{c} * alpha + 127) / 255; };
      pixels[static_cast<size_t>(y) * width + x] =
          alpha << 24 | times(rgba[0]) << 16 | times(rgba[1]) << 8 | times(rgba[2]);
    }
  }
  munmap(memory, size);
  wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, static_cast<int32_t>(size));
  // libwayland duplicates the descriptor as it queues the request, so ours can go at once, whether
  // or not a pool was made.
  close(fd);
  wl_buffer* made = nullptr;
  if (pool != nullptr) {
    made = wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
  }
  // Nothing has touched the cursor's surface yet, so the earlier image stays in use after this
  // failure.
  if (made == nullptr) {
    SDL_SetError("the compositor's shared memory takes no pointer");
    return false;
  }
  // `cursorScale_` starts at 1, as a new surface's scale does. The change waits for the commit
  // below, and so takes effect together with a buffer whose size it divides.
  if (scale_ != cursorScale_) {
    wl_surface_set_buffer_scale(cursor_, scale_);
    cursorScale_ = scale_;
  }
  wl_surface_attach(cursor_, made, 0, 0);
  // Damage is counted in the compositor's units; the rounding up above makes these divisions
  // exact.
  wl_surface_damage(cursor_, 0, 0, width / scale_, height / scale_);
  wl_surface_commit(cursor_);
  // The old image is no longer the surface's once the new one is committed.
  if (image_ != nullptr) {
    wl_buffer_destroy(image_);
  }
  image_ = made;
  // For a pointer already over the window, which would otherwise stay hidden until its next enter
  // if this is the first image.
  SetCursor();
  return true;
}

// Tries each keymap once: the descriptor is used up even on failure, so a bad keymap warns at the
// first key and later keys are dropped quietly until the compositor sends another.
bool WaylandSeat::LoadKeymap() {
  if (state_ != nullptr) {
    return true;
  }
  if (keymapFd_ < 0) {
    return false;
  }
  if (xkb_ == nullptr) {
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  }
  // Private, because the compositor may not allow a shared mapping of a file it hands to clients.
  // The mapping outlasts the descriptor closed next.
  void* text = mmap(nullptr, keymapSize_, PROT_READ, MAP_PRIVATE, keymapFd_, 0);
  close(keymapFd_);
  keymapFd_ = -1;
  if (xkb_ == nullptr || text == MAP_FAILED) {
    if (text != MAP_FAILED) {
      munmap(text, keymapSize_);
    }
    Warn("cannot read the keyboard", "xkb_context_new or mmap");
    return false;
  }
  // The compositor's string ends with its NUL, which the size counts.
  keymap_ = xkb_keymap_new_from_buffer(xkb_, static_cast<const char*>(text), keymapSize_ - 1,
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, keymapSize_);
  if (keymap_ != nullptr) {
    state_ = xkb_state_new(keymap_);
  }
  // Covers both failures, since `state_` was null on entry and is set only from a compiled keymap.
  if (state_ == nullptr) {
    Warn("cannot read the keyboard", "xkb_keymap_new_from_buffer");
    return false;
  }
  // A new state has no modifiers on; without this, a Caps Lock reported before the first key press
  // would be missed.
  xkb_state_update_mask(state_, depressed_, latched_, locked_, 0, 0, group_);
  return true;
}

void WaylandSeat::PushKey(uint32_t code, bool repeat) {
  // SDL's scancodes are the USB usages, so the number is cast as it is; 0 means a key with none,
  // which is dropped.
  const int usage = UsageForEvdev(code);
  if (usage == 0) {
    return;
  }
  auto active = [this](const char* name) {
    // The call gives -1 for a modifier the keymap does not name, which counts as off.
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  uint16_t mod = KMOD_NONE;
  // The modifier state does not tell left from right, so the left one stands for either.
  mod |= active(XKB_MOD_NAME_SHIFT) ? KMOD_LSHIFT : 0;
  mod |= active(XKB_MOD_NAME_CTRL) ? KMOD_LCTRL : 0;
  mod |= active(XKB_MOD_NAME_ALT) ? KMOD_LALT : 0;
  mod |= active(XKB_MOD_NAME_NUM) ? KMOD_NUM : 0;
  mod |= active(XKB_MOD_NAME_CAPS) ? KMOD_CAPS : 0;
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = static_cast<SDL_Scancode>(usage);
  event.key.keysym.mod = mod;
  Push(event);
}

void WaylandSeat::Tend(Clock::time_point now) {
  const std::optional<uint32_t> key = repeat_.Key();
  // TakeDue may count several repeats when the last call was long ago, and each becomes a key
  // press of its own. It runs even when no key is held.
  for (int due = repeat_.TakeDue(now); key && due > 0; --due) {
    // The modifiers are read afresh, so a repeat carries those held now, not those at the first
    // press.
    PushKey(*key, true);
  }
}

}  // namespace host::sdl
