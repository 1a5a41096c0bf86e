// Presenting: what changed in the composed frame, through the window's view, paced by the
// display's refresh; and the pointer's image at the window's scale.
#include "sdl/video.h"

#include "host/pointer_image.h"

namespace host::sdl {

Video::Video(Window& window) : window_(window), pacing_(window.Refresh()) {
  Resized();
}

bool Video::OpenView(bool surfaceOnly, std::string& error) {
  view_ = window_.OpenView(surfaceOnly, error);
  return view_ != nullptr;
}

void Video::Resized() {
  shownSize_ = window_.Size();
  layout_ = LayoutFor(shownSize_.width, shownSize_.height);
  MakePointer();
  pacing_.Redraw();
}

void Video::DisplayChanged() {
  pacing_.SetRefresh(window_.Refresh());
}

void Video::MakePointer() {
  // Until the first frame is up the system's own pointer serves; making ours costs the start some
  // milliseconds more on X.
  if (layout_.scale == cursorScale_ || !pacing_.PresentedOnce()) {
    return;
  }
  if (window_.SetPointerImage(PointerImage(layout_.scale))) {
    cursorScale_ = layout_.scale;
  }
}

void Video::ShowPointer(bool visible) {
  if (!pacing_.PresentedOnce()) {
    pointerShown_ = visible;
    return;
  }
  window_.ShowPointer(visible);
}

void Video::PlacePointer(int x, int y) {
  if (!pacing_.PresentedOnce()) {
    pointerPlace_ = ScreenPoint{x, y};
    return;
  }
  window_.PlacePointer(WindowPointAt(layout_, x, y));
}

void Video::Present(machine::Machine& machine, Clock::time_point now) {
  pacing_.Tried(now);
  const View::Readiness ready = view_->Prepare(shownSize_);
  if (ready == View::Readiness::kNotNow) {
    return;
  }
  const bool whole = !frame_.Known() || pacing_.RedrawAsked() || ready == View::Readiness::kUnknown;
  const ScreenRect changed = frame_.Compose(machine.graphics, machine.text, whole);
  if (!changed.Empty()) {
    // A picture fitted to a window smaller than the screen is drawn whole at each change: each of
    // its pixels blends several of the screen's, which the views' rectangles and patches, made
    // for whole scales, do not follow.
    const bool all = whole || layout_.Fitted();
    const bool drawn =
        view_->Show(frame_.Next(), frame_.Before(), all ? ScreenRect{} : changed, all);
    frame_.Drawn(drawn);
    if (!drawn) {
      return;
    }
  }
  const bool first = !pacing_.PresentedOnce();
  pacing_.Presented(machine.FrameVersion());
  if (first) {
    SettlePointer();
    window_.FirstFrameShown();
  }
}

// What the program asked of the pointer before the first frame: the window is not seen before it,
// and each of these waits on the X server.
void Video::SettlePointer() {
  MakePointer();
  ShowPointer(pointerShown_);
  if (pointerPlace_) {
    PlacePointer(pointerPlace_->x, pointerPlace_->y);
  }
}

}  // namespace host::sdl
