// The clock line and the completion check, run on every pass of a game in progress.
#pragma once

#include <string>
#include <string_view>

// "Time : 00:00", at text row 16, column 33.
constexpr std::string_view kClockLine = "Time : 00:00";

// Four digits, JIS row then cell, of a double-byte character; the decimal code of a single byte.
std::string RowCellCode(std::string_view sjis);
// Ends the game, with a beep, once all fifteen tiles are home.
void CheckSolved();
// Rewrites the minutes and seconds of the clock line while the clock runs.
void UpdateClock();
