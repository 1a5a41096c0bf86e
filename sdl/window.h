// The desktop host's window, whoever makes it: SDL, on any of its video drivers, or on Wayland the
// host itself (WaylandWindow), where SDL's window would load a GL driver it never uses. The parts
// of the host (video, events, input, the display wait) see only this: the window's size and
// scale, fullscreen and its limits, the pointer over it, its presenter, what it has to read
// before SDL's queue holds its events, and the connection the host may sleep on.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "host/layout.h"
#include "host/moments.h"
#include "host/picture.h"
#include "sdl/motion_hints.h"
#include "sdl/view.h"

namespace host::sdl {

// The display server's connection, where the host sleeps until the server sends something: SDL's
// own wait looks at it again and again first, a dozen system calls each time (see DisplayWait).
class DisplayConnection {
 public:
  virtual ~DisplayConnection() = default;

  // False while only SDL's own wait will do: on Wayland SDL makes a held key's repeats there.
  virtual bool Waitable() const = 0;
  // Wayland has no motion hints: the server sends every move of a hovering mouse.
  virtual bool SendsEveryMotion() const = 0;

  enum class Queue { kSettled, kQueued, kFailed };
  // Sends the server what the display library holds for it, and says whether the library holds
  // events read from the connection and not yet in SDL's queue, which a sleep on the connection
  // would miss; where SDL reads the connection, they are in its queue when this returns.
  virtual Queue Settle() = 0;

  enum class Woken { kInput, kTimedOut, kFailed };
  // Sleeps until the server sends something (or a signal comes, which SDL turns into a request
  // to close: counted as input) or `until` has passed.
  virtual Woken Poll(std::optional<Clock::time_point> until) = 0;
  // Sleeps until `until` whatever the server sends; false when a signal cut it short.
  virtual bool Sleep(Clock::time_point until) = 0;
};

class Window {
 public:
  virtual ~Window() = default;

  // The size the window's content has on the display, which is what it shows.
  virtual WindowSize Size() const = 0;
  // How long one frame lasts on the display the window is on.
  virtual Clock::duration Refresh() const = 0;

  // Into fullscreen at the display's own resolution, or back to the window as it was.
  virtual void ToggleFullscreen() = 0;
  // Called once the first frame is up: the window opens well within the largest size, and telling
  // the window manager of it waits on the X server.
  virtual void FirstFrameShown() = 0;
  // Called at each change of size, before anything is drawn at the new one.
  virtual void KeepWithinLimit() = 0;

  // The first presenter the window can have; with `surfaceOnly` (the user chose how SDL makes the
  // window's pixels) only SDL's window surface. nullptr, with `error` set to one line, when none
  // can be had.
  virtual std::unique_ptr<View> OpenView(bool surfaceOnly, std::string& error) = 0;

  // The pointer's image over the window; false, with a warning given, when it cannot be made.
  virtual bool SetPointerImage(const Picture& image) = 0;
  virtual void ShowPointer(bool visible) = 0;
  // Moves the system pointer to a place in the window, where a client may move it.
  virtual void PlacePointer(ScreenPoint inWindow) = 0;
  virtual MotionHints& Hints() = 0;

  // Reads what the window has to read itself, so that SDL's queue holds its events. False, with
  // SDL's error set, when the window's connection has failed.
  virtual bool Pump() = 0;
  // When a held key's next repeat is due, where the window makes the repeats; and handing over
  // the repeats due.
  virtual std::optional<Clock::time_point> NextMoment() const = 0;
  virtual void Tend(Clock::time_point now) = 0;

  // The connection to sleep on; nullptr where there is none to wait on and SDL waits itself.
  virtual DisplayConnection* Connection() = 0;
};

}  // namespace host::sdl
