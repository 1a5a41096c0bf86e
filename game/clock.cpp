// The clock line and the completion check.
#include "game/clock.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/game_state.h"
#include "machine/services.h"

namespace {

constexpr double kSecondsPerDay = 86400;

std::string TwoDigits(std::string text) {
  return text.size() == 1 ? "0" + text : text;
}

// The number a text starts with, as the language reads a numeric text; 0 when there is none.
long TextValue(std::string_view text) {
  long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

std::string RowCellCode(std::string_view sjis) {
  if (sjis.empty()) {
    return "";
  }
  const auto lead = static_cast<uint8_t>(sjis[0]);
  if (sjis.size() < 2 || !IsLeadByte(lead)) {
    return std::to_string(lead);
  }
  const auto trail = static_cast<uint8_t>(sjis[1]);
  int row = (lead <= 0x9F ? lead - 0x81 : lead - 0xC1) * 2 + 1;
  int cell = 0;
  if (trail >= 0x9F) {
    ++row;
    cell = trail - 0x9E;
  } else {
    cell = trail - 0x3F - (trail >= 0x80 ? 1 : 0);
  }
  std::string code = std::to_string(row * 100 + cell);
  return std::string(4 - std::min<size_t>(code.size(), 4), '0') + code;
}

void CheckSolved() {
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) {
      if (r == 4 && c == 4) {
        break;
      }
      if (TextValue(RowCellCode(TileLabel(c, r))) != 1300 + 4 * (r - 1) + c) {
        return;
      }
    }
  }
  SoundBell();
  game.gameActive = 0;
  game.clockRunning = 0;
}

void UpdateClock() {
  if (game.clockRunning == 0) {
    return;
  }
  game.clockElapsed = static_cast<double>(SecondsSinceMidnight()) - game.clockStart;
  // Past midnight the time of day starts again from 0; the clock goes on counting up.
  if (game.clockElapsed < 0) {
    game.clockElapsed += kSecondsPerDay;
  }
  const auto minutes = static_cast<int16_t>(std::floor(game.clockElapsed / 60));
  std::string minutesText = TwoDigits(std::to_string(minutes));
  if (minutesText.size() > 2) {
    minutesText = minutesText.substr(minutesText.size() - 2);
  }
  // The time of day comes in hundredths: the field shows the whole seconds, or it would spill
  // over its two columns.
  const auto seconds =
      static_cast<int16_t>(std::clamp(std::floor(game.clockElapsed - 60.0 * minutes), 0.0, 59.0));
  WriteText(16, 40, minutesText);
  WriteText(16, 43, TwoDigits(std::to_string(seconds)));
}
