// The evdev codes of every key the key table knows, and of F11; the codes follow the PC keyboard's
// set 1 scan codes, which is why the letters run along the rows and not through the alphabet.
#include "sdl/evdev_keys.h"

#include <algorithm>
#include <array>

namespace host::sdl {

namespace {

struct EvdevRow {
  uint16_t code;
  uint16_t usage;
};

// clang-format off
constexpr std::array kRows = std::to_array<EvdevRow>({
    {1, 0x29},                                              // Escape
    {2, 0x1E}, {3, 0x1F}, {4, 0x20}, {5, 0x21}, {6, 0x22},  // 1 to 5
    {7, 0x23}, {8, 0x24}, {9, 0x25}, {10, 0x26}, {11, 0x27},  // 6 to 0
    {12, 0x2D}, {13, 0x2E}, {14, 0x2A}, {15, 0x2B},         // - = Backspace Tab
    {16, 0x14}, {17, 0x1A}, {18, 0x08}, {19, 0x15}, {20, 0x17},  // Q W E R T
    {21, 0x1C}, {22, 0x18}, {23, 0x0C}, {24, 0x12}, {25, 0x13},  // Y U I O P
    {26, 0x2F}, {27, 0x30}, {28, 0x28},                     // [ ] Enter
    {30, 0x04}, {31, 0x16}, {32, 0x07}, {33, 0x09}, {34, 0x0A},  // A S D F G
    {35, 0x0B}, {36, 0x0D}, {37, 0x0E}, {38, 0x0F},         // H J K L
    {39, 0x33}, {40, 0x34}, {41, 0x35}, {43, 0x31},         // ; ' ` backslash
    {44, 0x1D}, {45, 0x1B}, {46, 0x06}, {47, 0x19}, {48, 0x05},  // Z X C V B
    {49, 0x11}, {50, 0x10}, {51, 0x36}, {52, 0x37}, {53, 0x38},  // N M , . /
    {55, 0x55}, {57, 0x2C},                                 // keypad * Space
    {59, 0x3A}, {60, 0x3B}, {61, 0x3C}, {62, 0x3D}, {63, 0x3E},  // F1 to F5
    {64, 0x3F}, {65, 0x40}, {66, 0x41}, {67, 0x42}, {68, 0x43},  // F6 to F10
    {71, 0x5F}, {72, 0x60}, {73, 0x61}, {74, 0x56},         // keypad 7 8 9 -
    {75, 0x5C}, {76, 0x5D}, {77, 0x5E}, {78, 0x57},         // keypad 4 5 6 +
    {79, 0x59}, {80, 0x5A}, {81, 0x5B}, {82, 0x62}, {83, 0x63},  // keypad 1 2 3 0 .
    {86, 0x64}, {87, 0x44}, {88, 0x45}, {89, 0x87},         // the key left of Z, F11, F12, Ro
    {92, 0x8A}, {93, 0x88}, {94, 0x8B},                     // Henkan Katakana/Hiragana Muhenkan
    {96, 0x58}, {98, 0x54},                                 // keypad Enter /
    {99, 0x46},                                             // Print Screen (SysRq)
    {102, 0x4A}, {103, 0x52}, {104, 0x4B}, {105, 0x50},     // Home Up PageUp Left
    {106, 0x4F}, {107, 0x4D}, {108, 0x51}, {109, 0x4E},     // Right End Down PageDown
    {110, 0x49}, {111, 0x4C}, {117, 0x67}, {119, 0x48},     // Insert Delete, keypad =, Pause
    {121, 0x85}, {124, 0x89}, {127, 0x65},                  // keypad , Yen, Menu (Compose)
});
// clang-format on

// The page's library has no ranges algorithms yet, so these take a comparison of their own.
constexpr bool ByCode(const EvdevRow& a, const EvdevRow& b) {
  return a.code < b.code;
}
static_assert(std::is_sorted(kRows.begin(), kRows.end(), ByCode));

}  // namespace

int UsageForEvdev(uint32_t code) {
  if (code > UINT16_MAX) {
    return 0;
  }
  const EvdevRow key{static_cast<uint16_t>(code), 0};
  const auto* row = std::lower_bound(kRows.begin(), kRows.end(), key, ByCode);
  return row != kRows.end() && row->code == code ? row->usage : 0;
}

}  // namespace host::sdl
