// The built-in values: tile labels in solved order, then the emblem picture row by row.
#include "game/builtin_data.h"

#include <array>
#include <stdexcept>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 16> kLabels = {
    "\x87\x40", "\x87\x41", "\x87\x42", "\x87\x43",  // ① ② ③ ④
    "\x87\x44", "\x87\x45", "\x87\x46", "\x87\x47",  // ⑤ ⑥ ⑦ ⑧
    "\x87\x48", "\x87\x49", "\x87\x4A", "\x87\x4B",  // ⑨ ⑩ ⑪ ⑫
    "\x87\x4C", "\x87\x4D", "\x87\x4E", "\x81\x40",  // ⑬ ⑭ ⑮ and the full-width space
};

// 0 is transparent; 1 blue, 2 red, 4 green, 6 yellow.
constexpr std::array<int16_t, 256> kEmblem = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 2, 2, 2, 0, 0, 2, 2, 2, 0, 0, 0, 0,  //
    0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0,  //
    0, 0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 0, 0, 0, 0,  //
    0, 0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 0, 0, 0, 0, 0,  //
    0, 0, 6, 6, 6, 6, 6, 6, 6, 6, 6, 0, 0, 0, 0, 0,  //
    0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, 0,  //
    0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0,  //
    0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0,  //
    0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0,  //
    0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
};

size_t position = 0;

}  // namespace

void RestoreData() {
  position = 0;
}

std::string ReadDataText() {
  if (position >= kLabels.size()) {
    throw std::logic_error("the built-in values hold a number here, not a text");
  }
  return std::string(kLabels[position++]);
}

int16_t ReadDataNumber() {
  if (position < kLabels.size() || position >= kLabels.size() + kEmblem.size()) {
    throw std::logic_error("the built-in values hold no number here");
  }
  return kEmblem[position++ - kLabels.size()];
}
