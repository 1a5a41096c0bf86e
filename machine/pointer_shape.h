// The driver's default pointer, the arrow a host shows while the driver's counter says shown.
#pragma once

#include <array>
#include <string_view>

namespace machine {

constexpr int kPointerSize = 16;
// '#' outline, 'o' fill, '.' clear; the tip, top left, is the hot spot.
constexpr std::array<std::string_view, kPointerSize> kDefaultPointer = {
    "#...............", "##..............", "#o#.............", "#oo#............",
    "#ooo#...........", "#oooo#..........", "#ooooo#.........", "#oooooo#........",
    "#ooooooo#.......", "#oooooooo#......", "#ooooo#####.....", "#oo#oo#.........",
    "#o#.#oo#........", "##..#oo#........", "#....#oo#.......", ".....####.......",
};

}  // namespace machine
