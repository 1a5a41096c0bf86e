// The text layer: Shift JIS cells, double-byte characters kept whole or blanked as a pair.
#include "machine/text_layer.h"

#include "machine/font.h"

namespace machine {

void TextLayer::Clear() {
  for (TextCell& cell : cells_) {
    if (cell.code != ' ' || cell.kind != CellKind::kSingle) {
      ++version_;
    }
    cell = TextCell{' ', colour_, CellKind::kSingle};
  }
  cursorRow_ = 1;
  cursorColumn_ = 1;
}

// A double-byte character loses both halves when either is overwritten: the half left over would
// otherwise show half a glyph, or pair itself with a stranger.
void TextLayer::BreakPair(int row, int column) {
  const TextCell& cell = At(row, column);
  int partner = 0;
  if (cell.kind == CellKind::kLead) {
    partner = column + 1;
  } else if (cell.kind == CellKind::kTrail) {
    partner = column - 1;
  } else {
    return;
  }
  TextCell& other = Cell(row, partner);
  other.code = ' ';
  other.kind = CellKind::kSingle;
  Cell(row, column).kind = CellKind::kSingle;
  ++version_;
}

void TextLayer::Put(int row, int column, uint8_t code, CellKind kind) {
  TextCell& cell = Cell(row, column);
  if (cell.code != code || cell.colour != colour_ || cell.kind != kind) {
    cell = TextCell{code, colour_, kind};
    ++version_;
  }
}

void TextLayer::Write(int row, int column, std::string_view sjis) {
  const bool rowOnScreen = row >= 1 && row <= kTextRows;
  int c = column;
  for (size_t i = 0; i < sjis.size(); ++i) {
    const auto lead = static_cast<uint8_t>(sjis[i]);
    const bool pair =
        IsLeadByte(lead) && i + 1 < sjis.size() && IsTrailByte(static_cast<uint8_t>(sjis[i + 1]));
    if (pair) {
      const auto trail = static_cast<uint8_t>(sjis[++i]);
      if (rowOnScreen && c >= 1 && c + 1 <= kTextColumns) {
        BreakPair(row, c);
        BreakPair(row, c + 1);
        Put(row, c, lead, CellKind::kLead);
        Put(row, c + 1, trail, CellKind::kTrail);
      }
      c += 2;
    } else {
      if (rowOnScreen && c >= 1 && c <= kTextColumns) {
        BreakPair(row, c);
        Put(row, c, lead, CellKind::kSingle);
      }
      c += 1;
    }
  }
  cursorRow_ = row + 1;
  cursorColumn_ = 1;
}

std::string TextLayer::CharacterAt(int row, int column) const {
  const TextCell& cell = At(row, column);
  switch (cell.kind) {
    case CellKind::kLead:
      return {static_cast<char>(cell.code), static_cast<char>(At(row, column + 1).code)};
    case CellKind::kTrail:
      return {static_cast<char>(At(row, column - 1).code), static_cast<char>(cell.code)};
    case CellKind::kSingle:
      break;
  }
  return std::string(1, static_cast<char>(cell.code));
}

std::string TextLayer::Read(int row, int column, int count) const {
  std::string out;
  const int end = column + count;
  for (int c = column; c < end; ++c) {
    const TextCell& cell = At(row, c);
    if (cell.kind == CellKind::kSingle) {
      out += static_cast<char>(cell.code);
    } else if (cell.kind == CellKind::kLead && c + 1 < end) {
      out += CharacterAt(row, c);
      ++c;
    }
  }
  return out;
}

}  // namespace machine
