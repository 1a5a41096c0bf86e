// The program's mouse module: every way to the mouse driver, through interrupt 33h.
#pragma once

#include <cstdint>

#include "machine/registers.h"

// -1 once the module has shown the pointer, 0 after it has hidden it and at start.
extern int16_t pointerVisible;
// -1 once a probe has found a driver; it never goes back.
extern int16_t driverPresent;

// Puts the module variables back to their start values; called when the program starts.
void ResetMouseModule();

// Every argument is an in-out variable and every position comes vertical value first.
void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);
int16_t MousePresent();
void MouseReset();
void MouseShow();
void MouseHide();
void MouseGetStatus(int16_t& y, int16_t& x, int16_t& left, int16_t& right);
void MouseSetPosition(int16_t& y, int16_t& x);
void MouseSetCursorType(int16_t& textCursor);
void MouseGetPress(int16_t& button, int16_t& y, int16_t& x, int16_t& left, int16_t& right);
void MouseGetRelease(int16_t& button, int16_t& y, int16_t& x, int16_t& left, int16_t& right);
void MouseSetLimits(int16_t& top, int16_t& left, int16_t& bottom, int16_t& right);
