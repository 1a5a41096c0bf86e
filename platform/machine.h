// The emulated machine: screen memory, key buffer, mouse driver, time, bell and random numbers.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>

#include "platform/font.h"
#include "platform/host.h"
#include "platform/registers.h"

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Graphics memory: one colour number (0 to 15) per pixel. Everything that falls off the screen is
// dropped without error.
class Graphics {
 public:
  Graphics() { pixels_.fill(0); }

  uint8_t At(int x, int y) const { return pixels_[y * kScreenWidth + x]; }
  const uint8_t* Data() const { return pixels_.data(); }

  void Clear(uint8_t colour);
  void SetPixel(int x, int y, uint8_t colour);
  void DrawLine(int x1, int y1, int x2, int y2, uint8_t colour);
  void DrawBox(int x1, int y1, int x2, int y2, uint8_t colour);
  void FillBox(int x1, int y1, int x2, int y2, uint8_t colour);
  // Fills the region around (x, y) bounded by pixels of `colour` (the screen edge bounds it too).
  void FloodFill(int x, int y, uint8_t colour);

  // Counts every write that changed a pixel, so the host can tell a changed frame from an old one.
  uint64_t Version() const { return version_; }

 private:
  void Put(int x, int y, uint8_t colour);
  void Span(int x1, int x2, int y, uint8_t colour);

  std::array<uint8_t, kScreenWidth * kScreenHeight> pixels_{};
  uint64_t version_ = 0;
};

enum class CellKind : uint8_t { kSingle, kLead, kTrail };

struct TextCell {
  uint8_t code = ' ';
  uint8_t colour = 7;
  CellKind kind = CellKind::kSingle;
};

// The text layer: 80 x 25 cells of Shift JIS, a double-byte character across two cells.
class TextLayer {
 public:
  // Rows and columns count from 1, as the program addresses them.
  const TextCell& At(int row, int column) const {
    return cells_[(row - 1) * kTextColumns + (column - 1)];
  }
  // The character that covers a cell: one byte, or both bytes of a double-byte character whichever
  // half is asked for. A blank cell reads as " ".
  std::string CharacterAt(int row, int column) const;
  // `count` cells of one row as Shift JIS bytes, a double-byte character whole when both of its
  // halves are inside.
  std::string Read(int row, int column, int count) const;

  void Clear();
  void SetColour(uint8_t colour) { colour_ = colour; }
  uint8_t Colour() const { return colour_; }
  void Write(int row, int column, std::string_view sjis);
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }

  uint64_t Version() const { return version_; }

 private:
  TextCell& Cell(int row, int column) { return cells_[(row - 1) * kTextColumns + (column - 1)]; }
  void Put(int row, int column, uint8_t code, CellKind kind);
  void BreakPair(int row, int column);

  std::array<TextCell, kTextColumns * kTextRows> cells_{};
  uint8_t colour_ = 7;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  uint64_t version_ = 0;
};

// The machine's key buffer: as many keys as the real one holds; later keys are lost.
class KeyBuffer {
 public:
  static constexpr size_t kCapacity = 16;

  void Push(std::string key);
  // The oldest key, taken from the buffer; empty when none is waiting.
  std::string Take();
  size_t Size() const { return keys_.size(); }

 private:
  std::deque<std::string> keys_;
};

// The frame a host shows: graphics colours 0 to 15 with the text glyphs laid over them as text
// colours, indices 16 to 23.
constexpr int kTextPaletteBase = 16;
constexpr int kPaletteSize = 24;
extern const std::array<uint32_t, kPaletteSize> kPaletteRgb;
void ComposeFrame(const Graphics& graphics, const TextLayer& text, uint8_t* out);

// One state of the host's pointer, in screen pixels, with button bits as function 3 reports them.
struct PointerEvent {
  int x = 0;
  int y = 0;
  uint16_t buttons = 0;
};

enum class Button : uint16_t { kLeft = 1, kRight = 2, kMiddle = 4 };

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
  uint16_t Buttons() const { return buttons_; }
  bool PointerVisible() const { return visibility_ == 0; }
  int Visibility() const { return visibility_; }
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
  uint16_t screenMask_ = 0;
  uint16_t cursorMask_ = 0;
  std::deque<PointerEvent> pending_;
};

struct MachineOptions {
  bool mouseDriverInstalled = true;
};

class Machine {
 public:
  Machine(Host& host, MachineOptions options = {});

  Host& host;
  Graphics graphics;
  TextLayer text;
  KeyBuffer keys;
  MouseDriver mouse;
  Activity activity;

  // The software-interrupt call; only 33h has a handler.
  void CallInterrupt(int16_t& number, const RegisterRecord& in, RegisterRecord& out);

  // A frame version that moves whenever graphics or text change.
  uint64_t FrameVersion() const { return graphics.Version() + text.Version(); }

  void SeedRandom(uint64_t seed) { random_.seed(seed); }
  double Random();
  float SecondsSinceMidnight();
  void Bell();
  void PauseCounts(int32_t counts);
  std::string PollKey();

 private:
  std::mt19937_64 random_;
};

// The program's calls reach the machine bound here; one machine at a time.
void BindMachine(Machine* machine);
Machine& CurrentMachine();

}  // namespace platform
