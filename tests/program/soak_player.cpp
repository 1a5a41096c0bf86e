// The soak's player: its plans of gestures for each place, and the keys and clock it sends.
#include "tests/program/soak_player.h"

#include <array>
#include <cstddef>

#include "game/game_state.h"
#include "machine/key_buffer.h"

namespace soak {

namespace {

using geometry::Cell;
using geometry::Item;
using geometry::kBoard;
using geometry::kClockZone;
using geometry::kEmblem;
using geometry::kLeftBox;
using geometry::kMenuBox;
using geometry::kRightBox;
using geometry::kScreen;
using geometry::Rect;
using machine::PointerEvent;

// Signed, so that it can be used in the int ranges given to Between.
constexpr int kKeyCapacity = static_cast<int>(machine::KeyBuffer::kCapacity);

}  // namespace

// Answers one poll from the queue of planned positions. When the place changes, the plan is
// usually dropped, but one time in four the old gesture runs on into the new place.
machine::PointerEvent Player::Next(Place place) {
  if (place != lastPlace_ && !OneIn(4)) {
    plan_.clear();
  }
  lastPlace_ = place;
  // The only source of the right button, which ends a run; Buttons and Wild mask its bit out. The
  // plan and last_ stay untouched.
  if (OneIn(20000)) {
    return {Far(), Far(), static_cast<uint16_t>(Between(0, 255) | 2)};
  }
  // Each gesture a plan can choose queues at least one position, so front() below never meets an
  // empty queue.
  if (plan_.empty()) {
    Plan(place);
  }
  last_ = plan_.front();
  plan_.pop_front();
  return last_;
}

std::vector<std::string> Player::Keys() {
  std::vector<std::string> keys;
  if (!OneIn(100)) {
    return keys;
  }
  // A third of the bursts exceed the key buffer's capacity, to exercise the dropping of keys when
  // it is full.
  const int count = OneIn(3) ? Between(kKeyCapacity + 1, 2 * kKeyCapacity) : Between(1, 4);
  for (int i = 0; i < count; ++i) {
    keys.push_back(Key());
  }
  return keys;
}

int32_t Player::Clock(int32_t now) {
  // Mostly a small step forward; otherwise a jump back, any time of day, or a moment just before
  // the day's end, so that midnight is crossed soon.
  const int r = Between(0, 99);
  int32_t next = 0;
  if (r < 85) {
    next = now + Between(0, 150);
  } else if (r < 92) {
    next = now - Between(0, 200000);
  } else if (r < 96) {
    next = Between(0, kDay - 1);
  } else {
    next = kDay - Between(1, 3000);
  }
  // The remainder of a negative number is negative in C++, so a day is added and the remainder
  // taken again: -5 becomes kDay - 5. The result lies in 0 to kDay - 1.
  return (next % kDay + kDay) % kDay;
}

// Both ends are included, and lo must not exceed hi.
int Player::Between(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

bool Player::OneIn(int n) {
  return Between(1, n) == 1;
}

std::string Player::Key() {
  if (OneIn(600)) {
    return kEscape;
  }
  std::string key;
  // Random bytes that happen to form Escape are drawn again, so Escape, which can end the run,
  // comes only at the rate set above. A two-byte key may still begin with that byte.
  do {
    key.assign(static_cast<size_t>(Between(1, 2)), '\0');
    for (char& c : key) {
      c = static_cast<char>(Between(0, 255));
    }
  } while (key == kEscape);
  return key;
}

// One coordinate in [lo, hi], often on an edge or just beyond it.
int Player::Coord(int lo, int hi) {
  if (OneIn(4)) {
    const std::array<int, 4> edges = {lo - 1, lo, hi, hi + 1};
    return edges[static_cast<size_t>(Between(0, 3))];
  }
  return Between(lo, hi);
}

// Buttons beyond the first two, held now and then.
uint16_t Player::Buttons(bool left) {
  // Clearing the two low bits leaves the left button to the argument and keeps the right one up:
  // 255 becomes 252, or 253 with left held.
  const int extra = OneIn(4) ? Between(0, 255) & ~3 : 0;
  return static_cast<uint16_t>(extra | (left ? 1 : 0));
}

void Player::Push(int x, int y, bool left, int polls) {
  for (int i = 0; i < polls; ++i) {
    plan_.push_back({x, y, Buttons(left)});
  }
}

// No release is queued, so the button stays down until a later position lifts it.
void Player::Press(const Rect& r, int polls) {
  Push(Coord(r.x0, r.x1), Coord(r.y0, r.y1), true, polls);
}

void Player::Tap(const Rect& r) {
  const int x = Coord(r.x0, r.x1);
  const int y = Coord(r.y0, r.y1);
  Push(x, y, true, Between(1, 4));
  Push(x, y, false, Between(1, 6));
}

// The button held from a point in `from` to one in `to`, and released there or not.
void Player::Drag(const Rect& from, const Rect& to, bool release) {
  const int ax = Coord(from.x0, from.x1);
  const int ay = Coord(from.y0, from.y1);
  const int bx = Coord(to.x0, to.x1);
  const int by = Coord(to.y0, to.y1);
  const int steps = Between(1, 8);
  for (int i = 0; i <= steps; ++i) {
    // Multiplying before dividing makes the last step land exactly on the target: 100 to 110 in 4
    // steps gives 100, 102, 105, 107, 110.
    Push(ax + (bx - ax) * i / steps, ay + (by - ay) * i / steps, true, Between(1, 2));
  }
  if (release) {
    Push(bx, by, false, Between(1, 4));
  }
}

void Player::Rest(int polls) {
  Push(Coord(0, 639), Coord(0, 399), false, polls);
}

// Anywhere the driver can report, often at the ends of the range or of the screen.
int Player::Far() {
  if (OneIn(3)) {
    const std::array<int, 8> ends = {-32768, -32767, -1, 0, 640, 400, 32766, 32767};
    return ends[static_cast<size_t>(Between(0, 7))];
  }
  return Between(-32768, 32767);
}

void Player::Wild(int polls) {
  for (int i = 0; i < polls; ++i) {
    plan_.push_back({Far(), Far(), static_cast<uint16_t>(Between(0, 255) & ~2)});
  }
}

Rect Player::AnyCell() {
  return Cell(Between(1, 4), Between(1, 4));
}

// The result is not clamped to the board: with the empty cell at (4, 4), half of the steps give a
// cell in column 5 or row 5.
Rect Player::BesideBlank() {
  const std::array<std::array<int, 2>, 4> steps = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
  const auto& s = steps[static_cast<size_t>(Between(0, 3))];
  return Cell(game.blankCol + s[0], game.blankRow + s[1]);
}

void Player::PlanMainLoop(Place place) {
  const int r = Between(0, 99);
  // The left box gets a larger share when no game is on. The next two limits move with it, and
  // even 60 + 15 = 75 stays under the fixed 80 that follows.
  const int shuffles = place == kFree ? 15 : 5;
  if (r < 25) {
    Tap(BesideBlank());
  } else if (r < 35) {
    Tap(AnyCell());
  } else if (r < 40) {
    Drag(AnyCell(), AnyCell(), true);
  } else if (r < 45) {
    Drag(kBoard, OneIn(2) ? kBoard : kScreen, true);
  } else if (r < 45 + shuffles) {
    Tap(kLeftBox);
  } else if (r < 52 + shuffles) {
    Press(kEmblem, Between(1, 3));
  } else if (r < 60 + shuffles) {
    Tap(kClockZone);
  } else if (r < 80) {
    Rest(Between(1, 30));
  } else if (r < 83) {
    Wild(Between(1, 5));
  } else if (r < 90) {
    Tap(kRightBox);
  } else {
    Tap(kScreen);
  }
}

void Player::PlanShuffle() {
  const int r = Between(0, 99);
  if (r < 45) {
    Rest(Between(1, 40));
  } else if (r < 50) {
    Tap(kRightBox);
  } else if (r < 70) {
    Press(kEmblem, Between(1, 3));
  } else if (r < 80) {
    Press(AnyCell(), Between(1, 10));
  } else if (r < 85) {
    Tap(kLeftBox);
  } else if (r < 90) {
    Wild(Between(1, 5));
  } else {
    Tap(r < 95 ? kClockZone : kScreen);
  }
}

// Track follows a held button; the item under the last held position is chosen at the release.
void Player::PlanMenu(int items, int chooseUpTo, int chooseLast) {
  const int r = Between(0, 99);
  // A rectangle of one point, so the drag starts at or within a pixel of the last planned
  // position, as a continued hold would.
  const Rect from = {last_.x, last_.y, last_.x, last_.y};
  if (r < chooseUpTo) {
    Drag(from, Item(Between(1, items - 1)), true);
  } else if (r < chooseUpTo + chooseLast) {
    // The last item has its own share because in the File menu it quits the program: 1 in 100
    // there, against 8 in 100 for the Special menu.
    Drag(from, Item(items), true);
  } else if (r < 80) {
    // The first drag keeps the button down, so the second continues the same hold and the menu is
    // tracked across both before the release.
    Drag(from, OneIn(2) ? kMenuBox : kScreen, false);
    Drag(kMenuBox, OneIn(2) ? kMenuBox : kScreen, true);
  } else if (r < 95) {
    Rest(Between(1, 3));
  } else {
    Wild(Between(1, 5));
  }
}

void Player::Plan(Place place) {
  switch (place) {
    case kFree:
    case kArmed:
    case kTiming:
      PlanMainLoop(place);
      break;
    case kFileMenu:
      PlanMenu(2, 40, 1);
      break;
    case kSpecialMenu:
      PlanMenu(5, 60, 8);
      break;
    // The shuffle's four speeds share one plan.
    default:
      PlanShuffle();
      break;
  }
}

}  // namespace soak
