// icongen: writes the desktop icon, the program's own emblem, as PNGs at the build.
//
// Usage: icongen SIZE OUT.png [SIZE OUT.png ...]
// SIZE is the edge in pixels, a multiple of 16; each emblem cell becomes a square of pixels.
// The emblem comes from the built-in values the program itself reads, so the icon cannot drift
// from the picture in the menu bar.
#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/builtin_data.h"
#include "hosts/picture.h"
#include "machine/machine.h"

namespace {

constexpr int kEmblemSize = 16;
constexpr int kLabelCount = 16;
constexpr int kGraphicsColours = 16;

using Emblem = std::array<int16_t, kEmblemSize * kEmblemSize>;

// Read the way the program reads it: the labels stand before the emblem in the one sequence.
Emblem ReadEmblem() {
  RestoreData();
  for (int i = 0; i < kLabelCount; ++i) {
    ReadDataText();
  }
  Emblem emblem{};
  for (int16_t& value : emblem) {
    value = ReadDataNumber();
    if (value < 0 || value >= kGraphicsColours) {
      throw std::runtime_error("an emblem value is no graphics colour: " + std::to_string(value));
    }
  }
  return emblem;
}

host::Picture Render(const Emblem& emblem, int size) {
  const int scale = size / kEmblemSize;
  host::Picture picture{size, size, {}};
  picture.rgba.reserve(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int value = emblem[static_cast<size_t>(y / scale) * kEmblemSize + x / scale];
      const uint32_t rgb = machine::kPaletteRgb[static_cast<size_t>(value)];
      picture.rgba.push_back(static_cast<uint8_t>(rgb >> 16));
      picture.rgba.push_back(static_cast<uint8_t>(rgb >> 8));
      picture.rgba.push_back(static_cast<uint8_t>(rgb));
      // Colour 0 is the emblem's background: the menu bar shows through it, the desktop should.
      picture.rgba.push_back(value == 0 ? 0x00 : 0xFF);
    }
  }
  return picture;
}

std::optional<int> ParseSize(std::string_view text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc() || end != text.data() + text.size() || size <= 0 ||
      size % kEmblemSize != 0) {
    return std::nullopt;
  }
  return size;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty() || args.size() % 2 != 0) {
    std::cerr << "usage: icongen SIZE OUT.png [SIZE OUT.png ...]\n";
    return 2;
  }
  try {
    const Emblem emblem = ReadEmblem();
    for (size_t i = 0; i < args.size(); i += 2) {
      const std::optional<int> size = ParseSize(args[i]);
      if (!size) {
        std::cerr << "icongen: size " << args[i] << " is not a positive multiple of " << kEmblemSize
                  << '\n';
        return 2;
      }
      const std::string path(args[i + 1]);
      if (!host::WritePng(Render(emblem, *size), path)) {
        std::cerr << "icongen: cannot write " << path << '\n';
        return 1;
      }
    }
  } catch (const std::exception& error) {
    std::cerr << "icongen: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
