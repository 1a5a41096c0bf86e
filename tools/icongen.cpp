// icongen: writes the desktop icon, the program's own emblem, as PNGs at the build, or as one
// Windows icon file that holds it at several sizes.
//
// Usage: icongen SIZE OUT.png [SIZE OUT.png ...]
//        icongen --ico OUT.ico SIZE [SIZE ...]
// SIZE is the edge in pixels, a multiple of 16; each emblem cell becomes a square of pixels.
// maskable:SIZE draws, for platforms that cut an icon to a shape of their own, the emblem at the
// largest whole scale inside the circle every such shape keeps, on black.
// The emblem comes from the built-in values the program itself reads, so the icon cannot drift
// from the picture in the menu bar.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/builtin_data.h"
#include "machine/machine.h"
#include "tools/png.h"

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

struct Icon {
  int size = 0;
  bool maskable = false;
};

host::Picture Render(const Emblem& emblem, Icon icon) {
  const int size = icon.size;
  int scale = size / kEmblemSize;
  if (icon.maskable) {
    // The kept circle's diameter is four fifths of the edge; the emblem's square fits in it while
    // its diagonal does: 2 (16 scale)^2 <= (4/5 size)^2, that is 800 scale^2 <= size^2.
    scale = 1;
    while (800 * (scale + 1) * (scale + 1) <= size * size) {
      ++scale;
    }
  }
  const int offset = (size - kEmblemSize * scale) / 2;
  host::Picture picture{size, size, {}};
  picture.rgba.reserve(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int col = (x - offset) / scale;
      const int row = (y - offset) / scale;
      const bool inside = x >= offset && y >= offset && col < kEmblemSize && row < kEmblemSize;
      const int value = inside ? emblem[static_cast<size_t>(row) * kEmblemSize + col] : 0;
      const uint32_t rgb = machine::kPaletteRgb[static_cast<size_t>(value)];
      picture.rgba.push_back(static_cast<uint8_t>(rgb >> 16));
      picture.rgba.push_back(static_cast<uint8_t>(rgb >> 8));
      picture.rgba.push_back(static_cast<uint8_t>(rgb));
      // Colour 0 is the emblem's background: the menu bar shows through it, the desktop should. A
      // maskable icon must be opaque, and stands on the page's black.
      picture.rgba.push_back(value == 0 && !icon.maskable ? 0x00 : 0xFF);
    }
  }
  return picture;
}

std::optional<Icon> ParseSize(std::string_view text) {
  constexpr std::string_view kMaskable = "maskable:";
  Icon icon;
  if (text.starts_with(kMaskable)) {
    icon.maskable = true;
    text.remove_prefix(kMaskable.size());
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), icon.size);
  if (error != std::errc() || end != text.data() + text.size() || icon.size < kEmblemSize ||
      icon.size > 4096 || (!icon.maskable && icon.size % kEmblemSize != 0)) {
    return std::nullopt;
  }
  return icon;
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

// A Windows icon file whose images are PNGs, which Windows reads at every size since Vista. The
// directory says 0 for an edge of 256, which its one byte cannot hold.
bool WriteIco(const Emblem& emblem, const std::vector<Icon>& icons, const std::string& path) {
  constexpr int kHeaderBytes = 6;
  constexpr int kEntryBytes = 16;
  std::vector<uint8_t> head;
  std::vector<uint8_t> images;
  PutLittleEndian(head, 0, 2);
  PutLittleEndian(head, 1, 2);
  PutLittleEndian(head, static_cast<uint32_t>(icons.size()), 2);
  const size_t imagesAt = kHeaderBytes + kEntryBytes * icons.size();
  for (const Icon& icon : icons) {
    const std::vector<uint8_t> png = tools::EncodePng(Render(emblem, icon));
    const uint32_t edge = icon.size >= 256 ? 0 : static_cast<uint32_t>(icon.size);
    PutLittleEndian(head, edge, 1);
    PutLittleEndian(head, edge, 1);
    PutLittleEndian(head, 0, 2);   // no palette, reserved
    PutLittleEndian(head, 1, 2);   // planes
    PutLittleEndian(head, 32, 2);  // bits per pixel
    PutLittleEndian(head, static_cast<uint32_t>(png.size()), 4);
    PutLittleEndian(head, static_cast<uint32_t>(imagesAt + images.size()), 4);
    images.insert(images.end(), png.begin(), png.end());
  }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  file.write(reinterpret_cast<const char*>(images.data()),
             static_cast<std::streamsize>(images.size()));
  return static_cast<bool>(file);
}

// The sizes from `first` on, or nullopt after a message when one is no size.
std::optional<std::vector<Icon>> ParseSizes(const std::vector<std::string_view>& args, size_t first,
                                            size_t step) {
  std::vector<Icon> icons;
  for (size_t i = first; i < args.size(); i += step) {
    const std::optional<Icon> icon = ParseSize(args[i]);
    if (!icon) {
      std::cerr << "icongen: size " << args[i] << " is not a multiple of " << kEmblemSize
                << " up to 4096, nor maskable: and a size from " << kEmblemSize << '\n';
      return std::nullopt;
    }
    icons.push_back(*icon);
  }
  return icons;
}

// A Windows icon holds one image of each size up to 256.
bool IcoSizesFit(const std::vector<Icon>& icons) {
  for (size_t i = 0; i < icons.size(); ++i) {
    const auto same = [&](const Icon& other) { return other.size == icons[i].size; };
    if (icons[i].size > 256 ||
        std::any_of(icons.begin(), icons.begin() + static_cast<long>(i), same)) {
      std::cerr << "icongen: an icon file holds each size up to 256 once, not " << icons[i].size
                << '\n';
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const bool ico = !args.empty() && args[0] == "--ico";
  if (ico ? args.size() < 3 : args.empty() || args.size() % 2 != 0) {
    std::cerr << "usage: icongen SIZE OUT.png [SIZE OUT.png ...]\n"
                 "       icongen --ico OUT.ico SIZE [SIZE ...]\n";
    return 2;
  }
  const std::optional<std::vector<Icon>> sizes =
      ico ? ParseSizes(args, 2, 1) : ParseSizes(args, 0, 2);
  if (!sizes || (ico && !IcoSizesFit(*sizes))) {
    return 2;
  }
  try {
    const Emblem emblem = ReadEmblem();
    if (ico) {
      const std::string path(args[1]);
      if (!WriteIco(emblem, *sizes, path)) {
        std::cerr << "icongen: cannot write " << path << '\n';
        return 1;
      }
      return 0;
    }
    for (size_t i = 0; i < args.size(); i += 2) {
      const std::string path(args[i + 1]);
      if (!tools::WritePng(Render(emblem, (*sizes)[i / 2]), path)) {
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
