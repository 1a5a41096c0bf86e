// The size of the machine's screen, in pixels and in text cells.
#pragma once

namespace machine {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 400;
constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

}  // namespace machine
