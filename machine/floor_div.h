// Floor division, which the pointer grid and every window-to-screen mapping need.
#pragma once

// The integer part of a / b as the language takes it, the floor, towards minus infinity: the
// pointer grid needs it left of and above the board, and so does every mapping of a window's
// pixels back onto the screen.
constexpr int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
