// The tables that tools/fontgen writes at build time from Unifont and code page 932.
#pragma once

#include <cstdint>

#include "machine/font.h"

namespace machine::font_tables {

extern const uint8_t kSingleGlyphs[256][16];
// 16 bits each: code page 932 maps into the Basic Multilingual Plane alone.
extern const char16_t kSingleUnicode[256];
// Indexed by DoubleByteSlot.
extern const uint8_t kDoubleGlyphs[kLeadCount * kTrailCount][32];
extern const char16_t kDoubleUnicode[kLeadCount * kTrailCount];
// Bit slot % 8 of byte slot / 8 is set where kDoubleGlyphs holds the slot's glyph: every slot,
// unless the build takes the table whole later.
extern const uint8_t kDoubleGlyphsHeld[(kLeadCount * kTrailCount + 7) / 8];

}  // namespace machine::font_tables
