// The graphics layer: 640 x 400 pixels of 16 colours, drawn by clipped primitives.
#pragma once

#include <array>
#include <cstdint>

#include "machine/screen.h"

namespace machine {

// Graphics memory: one colour number (0 to 15) per pixel. Everything that falls off the screen is
// dropped without error.
class Graphics {
 public:
  uint8_t At(int x, int y) const { return pixels_[y * kScreenWidth + x]; }
  const uint8_t* Data() const { return pixels_.data(); }

  void Clear(uint8_t colour);
  void SetPixel(int x, int y, uint8_t colour);
  void DrawLine(int x1, int y1, int x2, int y2, uint8_t colour);
  void DrawBox(int x1, int y1, int x2, int y2, uint8_t colour);
  void FillBox(int x1, int y1, int x2, int y2, uint8_t colour);
  // Fills the region around (x, y) bounded by pixels of `colour` (the screen edge bounds it too).
  void FloodFill(int x, int y, uint8_t colour);

  // Grows with every drawing that changed a pixel, so the host can tell a changed frame from an old
  // one.
  uint64_t Version() const { return version_; }

 private:
  void Put(int x, int y, uint8_t colour);
  void Span(int x1, int x2, int y, uint8_t colour);

  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  uint64_t version_ = 0;
};

}  // namespace machine
