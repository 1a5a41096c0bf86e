// The resident mouse driver behind interrupt 33h.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "machine/registers.h"
#include "machine/screen.h"

namespace platform {

class Machine;

// One state of the host's pointer, in screen pixels, with button bits as function 3 reports them.
struct PointerEvent {
  int x = 0;
  int y = 0;
  uint16_t buttons = 0;
};

enum class Button : uint16_t { kLeft = 1, kRight = 2, kMiddle = 4 };
// The bits of the three buttons the driver knows; the host may report more.
constexpr uint16_t kButtonMask = 7;

// The resident mouse driver behind interrupt 33h.
class MouseDriver {
 public:
  explicit MouseDriver(bool installed) : installed_(installed) {}

  bool Installed() const { return installed_; }
  void Handle(Machine& machine, RegisterRecord& regs);

  // Input from the host, kept in arrival order until function 3 takes it.
  void Enqueue(const PointerEvent& event) { pending_.push_back(event); }
  bool HasPending() const { return !pending_.empty(); }

  int X() const { return x_; }
  int Y() const { return y_; }
  bool PointerVisible() const { return visibility_ == 0; }
  int MinX() const { return minX_; }
  int MaxX() const { return maxX_; }
  int MinY() const { return minY_; }
  int MaxY() const { return maxY_; }

 private:
  void Reset(Machine& machine);
  // Takes pending events up to and including the first that changes a button; returns whether
  // anything changed.
  bool TakePending();
  void MoveTo(int x, int y);
  void SetVisibility(Machine& machine, int visibility);

  bool installed_;
  int x_ = kScreenWidth / 2;
  int y_ = kScreenHeight / 2;
  uint16_t buttons_ = 0;
  int minX_ = 0;
  int maxX_ = kScreenWidth - 1;
  int minY_ = 0;
  int maxY_ = kScreenHeight - 1;
  // 0 means shown; a reset hides (-1), and each hide takes one more show to undo.
  int visibility_ = -1;
  std::array<uint16_t, 3> pressCount_{};
  std::array<uint16_t, 3> releaseCount_{};
  std::array<PointerEvent, 3> lastPress_{};
  std::array<PointerEvent, 3> lastRelease_{};
  std::deque<PointerEvent> pending_;
};

}  // namespace platform
