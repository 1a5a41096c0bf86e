// The display and console services, carried out on the machine the program runs on.
#include "machine/services.h"

#include <cmath>

#include "machine/machine.h"

using machine::CurrentMachine;

namespace {

// Graphics colour numbers wrap to the palette's 16 entries, as the machine's colour planes do.
uint8_t GraphicsColour(int16_t colour) {
  return static_cast<uint8_t>(colour & 15);
}

// "デバイスが準備されていません(ERR=68)"
constexpr std::string_view kDeviceNotReady =
    "\x83\x66\x83\x6F\x83\x43\x83\x58\x82\xAA\x8F\x80\x94\xF5\x82\xB3\x82\xEA\x82\xC4\x82\xA2\x82"
    "\xDC\x82\xB9\x82\xF1(ERR=68)";

}  // namespace

void ClearScreen() {
  machine::Machine& m = CurrentMachine();
  m.text.Clear();
  m.graphics.Clear(0);
}

void SetTextColour(int16_t colour) {
  CurrentMachine().text.SetColour(colour & 7);
}

void WriteText(int16_t row, int16_t column, std::string_view sjis) {
  CurrentMachine().text.Write(row, column, sjis);
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
  machine::Machine& m = CurrentMachine();
  m.graphics.DrawLine(x1, y1, x2, y2, m.text.Colour());
}

void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  CurrentMachine().graphics.DrawLine(x1, y1, x2, y2, GraphicsColour(colour));
}

void DrawBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  CurrentMachine().graphics.DrawBox(x1, y1, x2, y2, GraphicsColour(colour));
}

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour) {
  CurrentMachine().graphics.FillBox(x1, y1, x2, y2, GraphicsColour(colour));
}

void SetPixel(int16_t x, int16_t y, int16_t colour) {
  CurrentMachine().graphics.SetPixel(x, y, GraphicsColour(colour));
}

void FloodFill(int16_t x, int16_t y, int16_t colour) {
  CurrentMachine().graphics.FloodFill(x, y, GraphicsColour(colour));
}

std::string PollKey() {
  return CurrentMachine().PollKey();
}

float SecondsSinceMidnight() {
  return CurrentMachine().SecondsSinceMidnight();
}

void SoundBell() {
  CurrentMachine().Bell();
}

void EndProgram() {
  throw ProgramExit{0};
}

void SeedRandom(float seed) {
  // The whole time of day seeds the generator, hundredths included.
  CurrentMachine().SeedRandom(static_cast<uint64_t>(std::llround(static_cast<double>(seed) * 100)));
}

double Random() {
  return CurrentMachine().Random();
}

void PauseCounts(int32_t counts) {
  CurrentMachine().PauseCounts(counts);
}

void CallInterrupt(int16_t& number, const RegisterRecord& in, RegisterRecord& out) {
  CurrentMachine().CallInterrupt(number, in, out);
}

void RaiseError(int16_t code, std::string_view location) {
  std::string message =
      code == 68 ? std::string(kDeviceNotReady) : "(ERR=" + std::to_string(code) + ")";
  throw FatalError{code, std::move(message), std::string(location)};
}
