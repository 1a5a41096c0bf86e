// A window of the host's own on Wayland, where a window of SDL's loads a GL driver it never uses
// (tens of milliseconds and of megabytes): a toplevel decorated by libdecor, with its title bar,
// buttons and borders, on a connection of the host's. What happens to it and in it reaches the host
// as the SDL events a window of SDL's would bring (SDL runs only its event queue then): a change
// of size, maximised or restored, the pointer and the keys (see WaylandSeat), the close button as
// a request to quit.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/layout.h"
#include "host/moments.h"
#include "host/picture.h"
#include "sdl/window.h"

struct libdecor;
struct libdecor_configuration;
struct libdecor_frame;
struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_shm;
struct wl_subcompositor;
struct wl_surface;

namespace host::sdl {

class WaylandSeat;

class WaylandWindow final : public Window {
 public:
  // Connects to the compositor the environment names and maps the window at the start size for
  // its first output, and waits until the compositor has said how it wants it. nullptr, with
  // `error` set to one line, when there is no compositor or it lacks what the window needs.
  static std::unique_ptr<WaylandWindow> Open(const char* title, std::string& error);
  ~WaylandWindow() override;
  WaylandWindow(const WaylandWindow&) = delete;
  WaylandWindow& operator=(const WaylandWindow&) = delete;

  wl_display* Display() const { return display_; }
  // The window's own surface, inside the decorations, the size of its content.
  wl_surface* Surface() const { return surface_; }
  wl_compositor* Compositor() const { return compositor_; }
  wl_shm* Shm() const { return shm_; }
  // nullptr where the compositor has no subsurfaces.
  wl_subcompositor* Subcompositor() const { return subcompositor_; }
  // The content's size in the pixels of its buffer: its size in the compositor's units times the
  // buffer scale.
  WindowSize Size() const override {
    return {size_.width * bufferScale_, size_.height * bufferScale_};
  }
  // Pixels of the window's buffer to one of the compositor's units, each way: the scale of the
  // output it is on, where the compositor takes buffers drawn at a scale (see StartOnOutput).
  int BufferScale() const { return bufferScale_; }
  // On the output the window is on (or was last on).
  Clock::duration Refresh() const override;

  // On the output the window is on.
  void ToggleFullscreen() override;
  // The compositor has the largest size from the start, and keeps to it.
  void FirstFrameShown() override {}
  void KeepWithinLimit() override {}

  // The window's surface drawn in shared memory (WaylandView): no choice of SDL's is involved.
  std::unique_ptr<View> OpenView(bool surfaceOnly, std::string& error) override;

  void ShowPointer(bool visible) override;
  bool SetPointerImage(const Picture& image) override;
  // No Wayland client may move the pointer.
  void PlacePointer(ScreenPoint /*inWindow*/) override {}
  MotionHints& Hints() override { return hints_; }

  // Sends what waits to be sent, and takes in and handles all the compositor has sent so far,
  // without waiting.
  bool Pump() override;
  // The connection, to wait on.
  int Fd() const;
  std::optional<Clock::time_point> NextMoment() const override;
  void Tend(Clock::time_point now) override;
  DisplayConnection* Connection() override { return connection_.get(); }

 private:
  struct Events;
  struct Output {
    wl_output* output = nullptr;
    uint32_t name = 0;
    int width = 0;
    int height = 0;
    int scale = 1;
    int32_t millihertz = 0;
    bool sideways = false;
  };

  WaylandWindow() = default;
  bool Decorate(const char* title, std::string& error);
  // The seat announced as `seatName_`, once there is a surface for its input.
  void MakeSeat();
  void Configure(libdecor_configuration* configuration);
  const Output* Showing() const;
  OutputStart StartOn(const Output* output) const;
  // The smallest and largest content in units, which the buffer scale sets.
  void SetLimits();
  // The window has come onto another output, or its output has changed: draws at the buffer scale
  // that output wants.
  void Rescale();

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  wl_shm* shm_ = nullptr;
  wl_subcompositor* subcompositor_ = nullptr;
  std::vector<Output> outputs_;
  // The output the compositor last said the window is on.
  wl_output* on_ = nullptr;
  uint32_t seatName_ = 0;
  uint32_t seatVersion_ = 0;
  std::unique_ptr<WaylandSeat> seat_;
  wl_surface* surface_ = nullptr;
  libdecor* decor_ = nullptr;
  libdecor_frame* frame_ = nullptr;
  // libdecor found the compositor unfit, and said why.
  std::string decorError_;
  bool configured_ = false;
  // In the compositor's units.
  WindowSize size_;
  int bufferScale_ = 1;
  // The size to go back to from maximised or fullscreen, where the compositor leaves it to us.
  WindowSize floating_;
  bool maximised_ = false;
  bool fullscreen_ = false;
  // What the pointer looks like, for a seat that comes later.
  bool pointerShown_ = true;
  Picture pointerImage_;
  NoMotionHints hints_;
  std::unique_ptr<DisplayConnection> connection_;
};

}  // namespace host::sdl
