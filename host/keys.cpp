// The key table, and the modifiers' part in what a key types.
#include "host/keys.h"

#include <array>
#include <cstdint>

namespace host {

namespace {

enum class Kind : uint8_t {
  kText,    // types `plain`, or `shifted` with Shift; Ctrl turns a letter into its control code
  kLetter,  // as kText, with Caps Lock swapping the cases
  kFixed,   // always `plain`, whatever the modifiers
  kKeypad,  // with Num Lock `plain`; without it, the navigation key `shifted` names by its code
  kScan,    // no character code of its own: a zero byte, then the machine's scan code `scan`
};

struct KeyRow {
  uint16_t usage;
  std::string_view code;
  Kind kind;
  std::string_view plain;
  std::string_view shifted = {};
  uint8_t scan = 0;
};

// clang-format off
constexpr std::array kRows = std::to_array<KeyRow>({
    {0x04, "KeyA", Kind::kLetter, "a", "A"}, {0x05, "KeyB", Kind::kLetter, "b", "B"},
    {0x06, "KeyC", Kind::kLetter, "c", "C"}, {0x07, "KeyD", Kind::kLetter, "d", "D"},
    {0x08, "KeyE", Kind::kLetter, "e", "E"}, {0x09, "KeyF", Kind::kLetter, "f", "F"},
    {0x0A, "KeyG", Kind::kLetter, "g", "G"}, {0x0B, "KeyH", Kind::kLetter, "h", "H"},
    {0x0C, "KeyI", Kind::kLetter, "i", "I"}, {0x0D, "KeyJ", Kind::kLetter, "j", "J"},
    {0x0E, "KeyK", Kind::kLetter, "k", "K"}, {0x0F, "KeyL", Kind::kLetter, "l", "L"},
    {0x10, "KeyM", Kind::kLetter, "m", "M"}, {0x11, "KeyN", Kind::kLetter, "n", "N"},
    {0x12, "KeyO", Kind::kLetter, "o", "O"}, {0x13, "KeyP", Kind::kLetter, "p", "P"},
    {0x14, "KeyQ", Kind::kLetter, "q", "Q"}, {0x15, "KeyR", Kind::kLetter, "r", "R"},
    {0x16, "KeyS", Kind::kLetter, "s", "S"}, {0x17, "KeyT", Kind::kLetter, "t", "T"},
    {0x18, "KeyU", Kind::kLetter, "u", "U"}, {0x19, "KeyV", Kind::kLetter, "v", "V"},
    {0x1A, "KeyW", Kind::kLetter, "w", "W"}, {0x1B, "KeyX", Kind::kLetter, "x", "X"},
    {0x1C, "KeyY", Kind::kLetter, "y", "Y"}, {0x1D, "KeyZ", Kind::kLetter, "z", "Z"},
    {0x1E, "Digit1", Kind::kText, "1", "!"}, {0x1F, "Digit2", Kind::kText, "2", "@"},
    {0x20, "Digit3", Kind::kText, "3", "#"}, {0x21, "Digit4", Kind::kText, "4", "$"},
    {0x22, "Digit5", Kind::kText, "5", "%"}, {0x23, "Digit6", Kind::kText, "6", "^"},
    {0x24, "Digit7", Kind::kText, "7", "&"}, {0x25, "Digit8", Kind::kText, "8", "*"},
    {0x26, "Digit9", Kind::kText, "9", "("}, {0x27, "Digit0", Kind::kText, "0", ")"},
    {0x28, "Enter", Kind::kFixed, "\r"},
    {0x29, "Escape", Kind::kFixed, "\x1B"},
    {0x2A, "Backspace", Kind::kFixed, "\x08"},
    {0x2B, "Tab", Kind::kFixed, "\t"},
    {0x2C, "Space", Kind::kFixed, " "},
    {0x2D, "Minus", Kind::kText, "-", "_"}, {0x2E, "Equal", Kind::kText, "=", "+"},
    {0x2F, "BracketLeft", Kind::kText, "[", "{"}, {0x30, "BracketRight", Kind::kText, "]", "}"},
    {0x31, "Backslash", Kind::kText, "\\", "|"}, {0x32, "IntlHash", Kind::kText, "#", "~"},
    {0x33, "Semicolon", Kind::kText, ";", ":"}, {0x34, "Quote", Kind::kText, "'", "\""},
    {0x35, "Backquote", Kind::kText, "`", "~"}, {0x36, "Comma", Kind::kText, ",", "<"},
    {0x37, "Period", Kind::kText, ".", ">"}, {0x38, "Slash", Kind::kText, "/", "?"},
    // The function keys f.1 to f.10, then vf.2 for F12; F11, where vf.1 would be, is the host's.
    {0x3A, "F1", Kind::kScan, {}, {}, 0x62}, {0x3B, "F2", Kind::kScan, {}, {}, 0x63},
    {0x3C, "F3", Kind::kScan, {}, {}, 0x64}, {0x3D, "F4", Kind::kScan, {}, {}, 0x65},
    {0x3E, "F5", Kind::kScan, {}, {}, 0x66}, {0x3F, "F6", Kind::kScan, {}, {}, 0x67},
    {0x40, "F7", Kind::kScan, {}, {}, 0x68}, {0x41, "F8", Kind::kScan, {}, {}, 0x69},
    {0x42, "F9", Kind::kScan, {}, {}, 0x6A}, {0x43, "F10", Kind::kScan, {}, {}, 0x6B},
    {0x45, "F12", Kind::kScan, {}, {}, 0x53},
    // Print Screen is the machine's COPY key, Pause its STOP key.
    {0x46, "PrintScreen", Kind::kScan, {}, {}, 0x61},
    {0x48, "Pause", Kind::kScan, {}, {}, 0x60},
    // INS, HOME CLR and DEL have codes of their own; ROLL DOWN and ROLL UP stand where Page Up and
    // Page Down are, and HELP where End is.
    {0x49, "Insert", Kind::kFixed, "\x12"},
    {0x4A, "Home", Kind::kFixed, "\x0B"},
    {0x4B, "PageUp", Kind::kScan, {}, {}, 0x37},
    {0x4C, "Delete", Kind::kFixed, "\x7F"},
    {0x4D, "End", Kind::kScan, {}, {}, 0x3F},
    {0x4E, "PageDown", Kind::kScan, {}, {}, 0x36},
    {0x4F, "ArrowRight", Kind::kFixed, "\x1C"}, {0x50, "ArrowLeft", Kind::kFixed, "\x1D"},
    {0x51, "ArrowDown", Kind::kFixed, "\x1F"}, {0x52, "ArrowUp", Kind::kFixed, "\x1E"},
    {0x54, "NumpadDivide", Kind::kFixed, "/"}, {0x55, "NumpadMultiply", Kind::kFixed, "*"},
    {0x56, "NumpadSubtract", Kind::kFixed, "-"}, {0x57, "NumpadAdd", Kind::kFixed, "+"},
    {0x58, "NumpadEnter", Kind::kFixed, "\r"},
    {0x59, "Numpad1", Kind::kKeypad, "1", "End"}, {0x5A, "Numpad2", Kind::kKeypad, "2", "ArrowDown"},
    {0x5B, "Numpad3", Kind::kKeypad, "3", "PageDown"}, {0x5C, "Numpad4", Kind::kKeypad, "4", "ArrowLeft"},
    // The machine's keypad has no navigation keys; the middle key types its digit either way.
    {0x5D, "Numpad5", Kind::kKeypad, "5", "Numpad5"},
    {0x5E, "Numpad6", Kind::kKeypad, "6", "ArrowRight"}, {0x5F, "Numpad7", Kind::kKeypad, "7", "Home"},
    {0x60, "Numpad8", Kind::kKeypad, "8", "ArrowUp"}, {0x61, "Numpad9", Kind::kKeypad, "9", "PageUp"},
    {0x62, "Numpad0", Kind::kKeypad, "0", "Insert"}, {0x63, "NumpadDecimal", Kind::kKeypad, ".", "Delete"},
    {0x64, "IntlBackslash", Kind::kText, "\\", "|"},
    // The Menu key, and below the Hiragana/Katakana key, have no place on the machine's keyboard,
    // yet they are keys and no modifiers: they type its spare function keys vf.3 and vf.4.
    {0x65, "ContextMenu", Kind::kScan, {}, {}, 0x54},
    {0x67, "NumpadEqual", Kind::kFixed, "="},
    {0x85, "NumpadComma", Kind::kFixed, ","},
    // The keys of a Japanese keyboard: \ and _ beside the right Shift, the yen key, and XFER and
    // NFER where conversion and no conversion are.
    {0x87, "IntlRo", Kind::kText, "\\", "_"},
    {0x88, "KanaMode", Kind::kScan, {}, {}, 0x55},
    {0x89, "IntlYen", Kind::kText, "\\", "|"},
    {0x8A, "Convert", Kind::kScan, {}, {}, 0x35},
    {0x8B, "NonConvert", Kind::kScan, {}, {}, 0x51},
});
// clang-format on

const KeyRow* RowForUsage(int usage) {
  for (const KeyRow& row : kRows) {
    if (row.usage == usage) {
      return &row;
    }
  }
  return nullptr;
}

const KeyRow* RowForCode(std::string_view code) {
  for (const KeyRow& row : kRows) {
    if (row.code == code) {
      return &row;
    }
  }
  return nullptr;
}

std::string BytesOf(const KeyRow* row, KeyModifiers mods) {
  if (row == nullptr) {
    return {};
  }
  switch (row->kind) {
    case Kind::kFixed:
      return std::string(row->plain);
    case Kind::kScan:
      return std::string{'\0', static_cast<char>(row->scan)};
    case Kind::kKeypad:
      if (mods.numLock || row->shifted == row->code) {
        return std::string(row->plain);
      }
      return BytesOf(RowForCode(row->shifted), mods);
    case Kind::kLetter:
      if (mods.ctrl && !mods.alt) {
        return std::string(1, static_cast<char>(row->plain[0] - 'a' + 1));
      }
      return std::string(mods.shift != mods.capsLock ? row->shifted : row->plain);
    case Kind::kText:
      return std::string(mods.shift ? row->shifted : row->plain);
  }
  return {};
}

}  // namespace

std::string KeyBytesForUsage(int usage, KeyModifiers mods) {
  return BytesOf(RowForUsage(usage), mods);
}

std::string KeyBytesForCode(std::string_view code, KeyModifiers mods) {
  return BytesOf(RowForCode(code), mods);
}

bool TogglesFullscreen(int usage, KeyModifiers mods) {
  constexpr int kF11 = 0x44;
  constexpr int kEnter = 0x28;
  constexpr int kNumpadEnter = 0x58;
  return usage == kF11 || (mods.alt && (usage == kEnter || usage == kNumpadEnter));
}

}  // namespace host
