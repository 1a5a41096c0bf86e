// Compositing: the frame a host shows, the text layer laid over the graphics.
#pragma once

#include <array>
#include <cstdint>

#include "machine/graphics.h"
#include "machine/text_layer.h"

namespace machine {

// The frame a host shows: graphics colours 0 to 15 with the text glyphs laid over them as text
// colours, indices 16 to 23.
constexpr int kTextPaletteBase = 16;
constexpr int kPaletteSize = 24;
extern const std::array<uint32_t, kPaletteSize> kPaletteRgb;
void ComposeFrame(const Graphics& graphics, const TextLayer& text, uint8_t* out);
// Whether the text layer shows a character whose glyph is yet to come (DoubleByteGlyphToCome).
bool GlyphsToCome(const TextLayer& text);

}  // namespace machine
