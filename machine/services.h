// The display and console services the program calls: screen, keyboard, clock, bell and the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/floor_div.h"
#include "machine/program_end.h"
#include "machine/registers.h"
#include "machine/sjis.h"

void ClearScreen();
void SetTextColour(int16_t colour);
// Writes from (row, column) rightwards, then puts the cursor at column 1 of the next row.
void WriteText(int16_t row, int16_t column, std::string_view sjis);
// Without a colour a line takes the text colour in force.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour);
void SetPixel(int16_t x, int16_t y, int16_t colour);
void FloodFill(int16_t x, int16_t y, int16_t colour);
// The next waiting key, taken from the buffer, or "" when none is waiting. Never waits.
std::string PollKey();
float SecondsSinceMidnight();
void SoundBell();
[[noreturn]] void EndProgram();

// The uniform generator the program seeds once: Random() lies in [0, 1) and never reaches 1.
void SeedRandom(float seed);
double Random();
// The program's empty counting loop, `counts` steps long.
void PauseCounts(int32_t counts);

// Issues software interrupt `number` (0 to 255); any other number issues nothing and becomes -1.
void CallInterrupt(int16_t& number, const RegisterRecord& in, RegisterRecord& out);

// Raises a run-time error of the machine's language system; the program ends with its report.
[[noreturn]] void RaiseError(int16_t code, std::string_view location);
