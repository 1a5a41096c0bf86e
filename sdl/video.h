// The SDL host's video: the window's layout, presenting changed frames, and the pointer's image.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "hosts/layout.h"
#include "machine/compose.h"
#include "machine/machine.h"
#include "sdl/renderer_view.h"
#include "sdl/wayland_view.h"

namespace host::sdl {

using Clock = std::chrono::steady_clock;

class Video {
 public:
  explicit Video(SDL_Window* window);
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  const Layout& WindowLayout() const { return layout_; }
  // How long one frame of the display lasts.
  Clock::duration Refresh() const { return refresh_; }

  // For a window with no surface to draw in: presents through shared memory on Wayland, elsewhere
  // through SDL's renderer, from now on. False, with SDL's reason, when neither can be had.
  bool DrawWithoutSurface();

  // Called when the window's size or display changed.
  void Resized();
  void DisplayChanged();
  // The window's pixels may have been lost (shown again, exposed): the next present draws it whole.
  void Lost() { repaint_ = true; }
  void Minimised(bool minimised) { minimised_ = minimised; }
  bool Shown() const { return !minimised_; }

  // Presents the frame when it has changed and the last present is a display refresh old; true
  // when it tried, since presenting speaks to the display.
  bool PresentIfDue(machine::Machine& machine, Clock::time_point now);
  bool HasPresented() const { return presentedOnce_; }
  // When a frame waits to be presented: the moment it is due.
  std::optional<Clock::time_point> NextMoment(const machine::Machine& machine) const;

  void ShowPointer(bool visible);
  // Moves the system pointer over screen pixel (x, y).
  void PlacePointer(int x, int y);

 private:
  bool FramePending(const machine::Machine& machine) const;
  void Present(machine::Machine& machine, Clock::time_point now);
  void PresentThroughRenderer(machine::Machine& machine);
  void PresentThroughWayland(machine::Machine& machine);
  // The frame as it stands is what the window shows, or will when it is shown again.
  void Presented(const machine::Machine& machine);
  // True when the palette was mapped anew: what was drawn in the old colours is stale.
  bool MapPalette(const SDL_PixelFormat* format);
  bool DrawInto(SDL_Surface* target, ScreenRect rect, bool whole, SDL_Rect& drawn);
  void MakePointer();

  SDL_Window* window_;
  // Only where the window has no surface: one or the other.
  std::unique_ptr<WaylandView> wayland_;
  std::unique_ptr<RendererView> renderer_;
  Layout layout_;
  WindowSize shownSize_;
  bool minimised_ = false;
  Clock::duration refresh_;

  // The frame the window shows, and the next one. Until a frame has been drawn whole into the
  // surface that the window has now, the window's pixels are not known.
  std::vector<uint8_t> shown_ =
      std::vector<uint8_t>(machine::kScreenWidth * machine::kScreenHeight);
  std::vector<uint8_t> composed_ =
      std::vector<uint8_t>(machine::kScreenWidth * machine::kScreenHeight);
  bool drawWhole_ = true;
  bool repaint_ = false;
  bool presentedOnce_ = false;
  const SDL_Surface* shownSurface_ = nullptr;
  int shownWidth_ = 0;
  int shownHeight_ = 0;
  uint64_t presentedVersion_ = 0;
  Clock::time_point lastPresent_;
  std::array<uint32_t, machine::kPaletteSize> mapped_{};
  uint32_t bar_ = 0;
  uint32_t mappedFormat_ = SDL_PIXELFORMAT_UNKNOWN;
  // Only for a window whose pixels are not 32 bits wide: drawn in 32 bits, then converted.
  SDL_Surface* canvas_ = nullptr;

  SDL_Cursor* cursor_ = nullptr;
  int cursorScale_ = 0;
  bool movesPointer_;
};

}  // namespace host::sdl
