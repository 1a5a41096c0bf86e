// The text layer: 80 x 25 cells of Shift JIS over the graphics.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/screen.h"

namespace machine {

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

}  // namespace machine
