// SDL's window, on whichever video driver SDL runs: X11, Windows, and Wayland where the host's own
// window cannot be had or the user chose how SDL makes the window's pixels.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "sdl/window.h"

namespace host::sdl {

// Where the window opens: at the start scale of the first display's usable area, centred in it, or
// on Windows where Windows places a new window.
SDL_Rect StartPlace();

class SdlWindow final : public Window {
 public:
  // Opens the window at StartPlace; nullptr, with SDL's error set, when SDL cannot.
  static std::unique_ptr<Window> Open();
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // SDL's own idea of the size may differ from the display's: asked for fullscreen with no window
  // manager there to carry it out, SDL takes the window to be as large as the display, while the
  // X server keeps it as it was.
  WindowSize Size() const override;
  Clock::duration Refresh() const override;

  void ToggleFullscreen() override;
  // Tells the window manager the largest size and the smallest.
  void FirstFrameShown() override;
  // Without a window manager nothing stops another program from making the window larger than
  // the largest size, and it is made smaller again before SDL makes a surface that large.
  void KeepWithinLimit() override;

  std::unique_ptr<View> OpenView(bool surfaceOnly, std::string& error) override;

  bool SetPointerImage(const Picture& image) override;
  void ShowPointer(bool visible) override;
  void PlacePointer(ScreenPoint inWindow) override;
  MotionHints& Hints() override { return *hints_; }

  // SDL reads its own window's events as it pumps.
  bool Pump() override { return true; }
  // SDL makes a held key's repeats itself.
  std::optional<Clock::time_point> NextMoment() const override { return std::nullopt; }
  void Tend(Clock::time_point /*now*/) override {}

  DisplayConnection* Connection() override { return connection_.get(); }

 private:
  explicit SdlWindow(SDL_Window* window);

  SDL_Window* window_;
  std::unique_ptr<DisplayConnection> connection_;
  std::unique_ptr<MotionHints> hints_;
  bool movesPointer_;
  SDL_Cursor* cursor_ = nullptr;
  // The window's place and size before it went fullscreen.
  std::optional<SDL_Rect> windowed_;
};

}  // namespace host::sdl
