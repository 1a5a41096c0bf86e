// The character generator's text for the console: Shift JIS converted to UTF-8.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "machine/font.h"
#include "tests/support/machine_fixture.h"

namespace {

using machine_fixture::kCircled1;
using machine_fixture::kLeadByte;
using machine_fixture::kWideSpace;

// The test output and the generated test name both come from `what`, so it may hold only letters,
// digits and underscores and must differ from case to case.
struct Conversion {
  const char* what;
  std::string sjis;
  std::string utf8;
};

std::ostream& operator<<(std::ostream& os, const Conversion& c) {
  return os << c.what;
}

class SjisToUtf8Test : public testing::TestWithParam<Conversion> {};

TEST_P(SjisToUtf8Test, Converts) {
  EXPECT_EQ(machine::SjisToUtf8(GetParam().sjis), GetParam().utf8);
}

// A byte such as B1 converts on its own, while 82 A0 is taken as a pair. A lead byte without a
// valid trail byte becomes U+FFFD by itself, so the "1" after it must survive and not be swallowed
// as its second half.
INSTANTIATE_TEST_SUITE_P(
    Font, SjisToUtf8Test,
    testing::Values(
        Conversion{"empty", "", ""},
        Conversion{"mixed_widths", std::string("A\xB1") + kCircled1 + kWideSpace + "z",
                   "A\uFF71\u2460\u3000z"},
        Conversion{"hiragana_and_kanji", "\x82\xA0\x88\x9F", "\u3042\u4E9C"},
        Conversion{"lone_lead_byte_at_the_end", std::string("AB") + kLeadByte, "AB\uFFFD"},
        Conversion{"lead_byte_before_a_non_trail_byte", std::string(kLeadByte) + "1", "\uFFFD1"}),
    [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.what); });

}  // namespace
