// The resident mouse driver behind interrupt 33h.
#pragma once

#include <array>
#include <cstdint>

#include "machine/registers.h"
#include "machine/screen.h"

namespace machine {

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

  // Called by the host with each new state of its pointer. A status poll (function 3) reports the
  // latest, except that a press since the last poll shows at its press position for that poll,
  // even when the button has been let go again (a tap); further taps before the poll fold into it.
  // What a poll owes the next (a drag's end) comes before any press made since: the program sees
  // things in the order they happened, and nothing waits more than a poll or two behind the player,
  // however slowly the program polls.
  void Update(const PointerEvent& state);
  // Called by the host when its window loses the buttons it held (the focus went elsewhere): the
  // drag leaves the screen, and the buttons are let go there, where no release carries anything
  // out. A press that comes before the next poll shows after that.
  void LetGo();
  // Whether the next status poll will report something the last one did not.
  bool HasPending() const;

  int X() const { return x_; }
  int Y() const { return y_; }
  bool PointerVisible() const { return visibility_ == 0; }
  int MinX() const { return minX_; }
  int MaxX() const { return maxX_; }
  int MinY() const { return minY_; }
  int MaxY() const { return maxY_; }

 private:
  void Reset(Machine& machine);
  // The state the status poll reports now, and what it owes to the next poll.
  PointerEvent TakeReport();
  void Count(uint16_t pressed, uint16_t released, int x, int y);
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
  // The host's pointer as it is now, unclamped.
  PointerEvent current_{kScreenWidth / 2, kScreenHeight / 2, 0};
  // Buttons pressed since the last status poll, and where the first of them went down (or the far
  // corner, for buttons the host let go).
  uint16_t pressed_ = 0;
  PointerEvent pressAt_;
  // Of those, the ones let go again, and where the last of them was let go.
  uint16_t tapped_ = 0;
  PointerEvent releaseAt_;
  // A report owed to the next poll, before the buttons show as up and before any press since:
  // still held, where they were let go. A quick drag between two polls then ends where the player
  // let go, not where it began.
  bool heldOwed_ = false;
  PointerEvent held_;
};

}  // namespace machine
