// The text layer: double-byte characters over two cells, overwrites and the edges of a row.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "machine/text_layer.h"
#include "tests/support/machine_fixture.h"

namespace {

using machine::CellKind;
using machine::TextLayer;
using machine_fixture::kCircled1;
using machine_fixture::kCircled2;
using machine_fixture::kLeadByte;

// One letter per cell: '.' a single-byte cell, 'L' and 'T' the halves of a double-byte character.
std::string Kinds(const machine::TextLayer& t, int row, int column, int count) {
  std::string kinds;
  for (int c = column; c < column + count; ++c) {
    // With no default branch, a kind that lacks a case would add no letter, so the string would
    // come out shorter than `count` and the comparison would fail.
    switch (t.At(row, c).kind) {
      case machine::CellKind::kSingle:
        kinds += '.';
        break;
      case machine::CellKind::kLead:
        kinds += 'L';
        break;
      case machine::CellKind::kTrail:
        kinds += 'T';
        break;
    }
  }
  return kinds;
}

// Two writes to row 1, where the second lands on or next to cells of the first, and what columns 8
// to 13 must hold after both.
struct Overwrite {
  // Becomes part of the generated test's name, so it may hold only letters, digits and underscores
  // and must differ from case to case.
  const char* what;
  int firstColumn;
  std::string first;
  int secondColumn;
  std::string second;
  // Columns 8 to 13 of row 1 afterwards.
  std::string text;
  std::string kinds;
};

// GoogleTest prints a failing parameter through this operator; without it the struct would show up
// as raw bytes.
std::ostream& operator<<(std::ostream& os, const Overwrite& c) {
  return os << c.what;
}

class OverwriteTest : public testing::TestWithParam<Overwrite> {
 protected:
  machine::TextLayer t;
};

// A write that hits one half of a double-byte character must blank the other half too. In the
// first case the character covers columns 10 and 11; "A" at 11 replaces the trail, and column 10
// turns into a single blank cell.
TEST_P(OverwriteTest, LeavesNoHalfCharacterBehind) {
  const Overwrite& o = GetParam();
  t.Write(1, o.firstColumn, o.first);
  t.Write(1, o.secondColumn, o.second);

  EXPECT_EQ(t.Read(1, 8, 6), o.text);
  // The text alone would not be enough: a half character can read as nothing or as a blank, so the
  // kind of each of the six cells is compared as well.
  EXPECT_EQ(Kinds(t, 1, 8, 6), o.kinds);
}

// In the straddling case the first write fills 9-10 and 11-12. The second takes 10-11, which cuts
// both characters, so 9 and 12 become blanks. In the last case "1" cannot be a trail byte, so the
// lead byte and the "1" each take one cell, over "C" and "D".
INSTANTIATE_TEST_SUITE_P(
    TextLayer, OverwriteTest,
    testing::Values(
        Overwrite{"single_byte_on_the_trail_half", 10, kCircled1, 11, "A", "   A  ", "......"},
        Overwrite{"single_byte_on_the_lead_half", 10, kCircled1, 10, "A", "  A   ", "......"},
        Overwrite{"double_byte_on_the_lead_half_from_the_left", 10, kCircled1, 9, kCircled2,
                  std::string(" ") + kCircled2 + "   ", ".LT..."},
        Overwrite{"double_byte_on_the_trail_half_from_the_right", 8, kCircled1, 9, kCircled2,
                  std::string(" ") + kCircled2 + "   ", ".LT..."},
        Overwrite{"double_byte_exactly_over_another", 10, kCircled1, 10, kCircled2,
                  std::string("  ") + kCircled2 + "  ", "..LT.."},
        Overwrite{"double_byte_straddling_two", 9, std::string(kCircled1) + kCircled1, 10,
                  kCircled2, std::string("  ") + kCircled2 + "  ", "..LT.."},
        Overwrite{"lead_byte_without_a_trail_is_one_cell", 8, "ABCDEF", 10,
                  std::string(kLeadByte) + "1", std::string("AB") + kLeadByte + "1EF", "......"}),
    [](const testing::TestParamInfo<Overwrite>& info) { return std::string(info.param.what); });

TEST(TextLayer, EitherHalfOfADoubleByteCharacterReadsAsTheWholeCharacter) {
  machine::TextLayer t;
  t.Write(3, 10, kCircled1);

  EXPECT_EQ(t.CharacterAt(3, 10), kCircled1);
  EXPECT_EQ(t.CharacterAt(3, 11), kCircled1);
  EXPECT_EQ(t.CharacterAt(3, 12), " ");
  // A range that cuts a character in half leaves that character out.
  EXPECT_EQ(t.Read(3, 9, 2), " ");
  // Columns 11 and 12: the trail half is left out and only the blank at 12 remains, so the result
  // can be shorter than the count asked for.
  EXPECT_EQ(t.Read(3, 11, 2), " ");
}

TEST(TextLayer, WriteMovesTheCursorToColumnOneOfTheNextRow) {
  machine::TextLayer t;
  // The cursor goes by the row alone: an empty text, a text of which only three characters fit
  // (columns 78 to 80) and a double-byte one all move it alike. No row here is the last one.
  for (const auto& [row, column, text] :
       {std::tuple{5, 30, "abc"}, std::tuple{1, 1, ""}, std::tuple{12, 78, "clipped text"},
        std::tuple{7, 40, kCircled1}}) {
    t.Write(row, column, text);
    EXPECT_EQ(t.CursorRow(), row + 1) << text;
    EXPECT_EQ(t.CursorColumn(), 1) << text;
  }
}

struct EdgeWrite {
  const char* what;
  int column;
  std::string text;
  // Four cells are read from here: 77 shows the right end of the row, 1 the left end.
  int readColumn;
  std::string expected;
};

std::ostream& operator<<(std::ostream& os, const EdgeWrite& c) {
  return os << c.what;
}

class EdgeWriteTest : public testing::TestWithParam<EdgeWrite> {
 protected:
  machine::TextLayer t;
};

TEST_P(EdgeWriteTest, KeepsOnlyWholeCharactersInsideTheRow) {
  const EdgeWrite& w = GetParam();
  t.Write(2, w.column, w.text);

  EXPECT_EQ(t.Read(2, w.readColumn, 4), w.expected);
  // Rows 1 and 3 are read in full, because text running over an edge could otherwise wrap into a
  // neighbour unnoticed.
  EXPECT_EQ(t.Read(1, 1, 80), std::string(80, ' ')) << "spilled into the row above";
  EXPECT_EQ(t.Read(3, 1, 80), std::string(80, ' ')) << "spilled into the row below";
}

// Bytes off the row still use up their columns: "ABCD" from column -1 puts A at -1, B at 0, C at 1
// and D at 2. A double-byte character needs both cells inside: begun at 80 or at 0 it vanishes
// whole, and the cell it would have had in the row stays blank.
INSTANTIATE_TEST_SUITE_P(
    TextLayer, EdgeWriteTest,
    testing::Values(
        EdgeWrite{"single_bytes_past_column_80", 79, "ABCD", 77, "  AB"},
        EdgeWrite{"double_byte_at_column_80", 80, kCircled1, 77, "    "},
        EdgeWrite{"double_byte_ending_at_column_80", 79, kCircled1, 77,
                  std::string("  ") + kCircled1},
        EdgeWrite{"double_byte_after_column_80", 78, std::string("A") + kCircled1 + "B", 77,
                  std::string(" A") + kCircled1},
        EdgeWrite{"double_byte_cut_by_the_edge", 79, std::string("A") + kCircled1, 77, "  A "},
        EdgeWrite{"single_bytes_before_column_1", -1, "ABCD", 1, "CD  "},
        EdgeWrite{"double_byte_before_column_1", 0, std::string(kCircled1) + "A", 1, " A  "}),
    [](const testing::TestParamInfo<EdgeWrite>& info) { return std::string(info.param.what); });

TEST(TextLayer, RowsOffTheLayerAreIgnored) {
  machine::TextLayer t;
  for (int row : {0, -3, 26, 32767}) {
    t.Write(row, 1, "ABC");
  }
  // Rows 0 and 26 lie just outside the layer. The version still at 0 shows that ignored writes do
  // not count as changes.
  EXPECT_EQ(t.Version(), 0U);
}

}  // namespace
