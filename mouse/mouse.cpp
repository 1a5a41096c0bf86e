// The mouse module: the presence guard, the pointer switch and the driver functions the game uses.
#include "mouse/mouse.h"

#include <string>

#include "machine/services.h"

int16_t pointerVisible = 0;
int16_t driverPresent = 0;

namespace {

constexpr int16_t kMouseInterrupt = 51;
constexpr int16_t kDeviceNotReady = 68;

// Ends the program with error 68 when no driver answers. Until one has answered, every guarded
// call probes again, and a probe is a full driver reset.
void Guard(const char* operation) {
  if (MousePresent() == 0) {
    RaiseError(kDeviceNotReady, std::string("in ") + operation);
  }
}

void Call(int16_t function, int16_t bx = 0, int16_t cx = 0, int16_t dx = 0) {
  MouseCall(function, bx, cx, dx);
}

int16_t Truth(bool b) {
  return b ? -1 : 0;
}

void DecodeButtons(int16_t bits, int16_t& left, int16_t& right) {
  left = Truth((bits & 1) != 0);
  right = Truth((bits & 2) != 0);
}

void ButtonInformation(int16_t function, int16_t& button, int16_t& y, int16_t& x, int16_t& left,
                       int16_t& right) {
  int16_t ax = function;
  int16_t bx = button;
  int16_t cx = 0;
  int16_t dx = 0;
  MouseCall(ax, bx, cx, dx);
  button = bx;
  x = cx;
  y = dx;
  DecodeButtons(ax, left, right);
}

}  // namespace

void ResetMouseModule() {
  pointerVisible = 0;
  driverPresent = 0;
}

void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  RegisterRecord in{ax, bx, cx, dx, 0, 0, 0, 0};
  RegisterRecord out;
  int16_t number = kMouseInterrupt;
  CallInterrupt(number, in, out);
  ax = out.ax;
  bx = out.bx;
  cx = out.cx;
  dx = out.dx;
}

int16_t MousePresent() {
  if (driverPresent != 0) {
    return driverPresent;
  }
  int16_t ax = 0;
  int16_t bx = 0;
  int16_t cx = 0;
  int16_t dx = 0;
  MouseCall(ax, bx, cx, dx);
  driverPresent = Truth(ax != 0);
  return driverPresent;
}

void MouseReset() {
  Guard("MouseReset");
  Call(0);
}

void MouseShow() {
  Guard("MouseShow");
  if (pointerVisible == 0) {
    Call(1);
    pointerVisible = -1;
  }
}

void MouseHide() {
  Guard("MouseHide");
  if (pointerVisible != 0) {
    Call(2);
    pointerVisible = 0;
  }
}

void MouseGetStatus(int16_t& y, int16_t& x, int16_t& left, int16_t& right) {
  Guard("MouseGetStatus");
  int16_t ax = 3;
  int16_t bx = 0;
  int16_t cx = 0;
  int16_t dx = 0;
  MouseCall(ax, bx, cx, dx);
  y = dx;
  x = cx;
  DecodeButtons(bx, left, right);
}

void MouseSetPosition(int16_t& y, int16_t& x) {
  Guard("MouseSetPosition");
  int16_t ax = 4;
  int16_t bx = 0;
  MouseCall(ax, bx, x, y);
}

void MouseSetCursorType(int16_t& textCursor) {
  Guard("MouseSetCursorType");
  MouseHide();
  if (textCursor == 0) {
    // A reset brings back the driver's default pointer.
    MouseReset();
    return;
  }
  ClearScreen();
  Call(10, 0, 0x70FF, 0x0500);
}

void MouseGetPress(int16_t& button, int16_t& y, int16_t& x, int16_t& left, int16_t& right) {
  Guard("MouseGetPress");
  ButtonInformation(5, button, y, x, left, right);
}

void MouseGetRelease(int16_t& button, int16_t& y, int16_t& x, int16_t& left, int16_t& right) {
  Guard("MouseGetRelease");
  ButtonInformation(6, button, y, x, left, right);
}

void MouseSetLimits(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right) {
  Guard("MouseSetLimits");
  int16_t ax = 7;
  int16_t bx = 0;
  MouseCall(ax, bx, left, right);
  ax = 8;
  bx = 0;
  MouseCall(ax, bx, top, bottom);
}
