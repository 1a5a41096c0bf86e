// PNG files of pictures, deflated by zlib. Only the build machine's tools write them, so only a
// build for the build machine has this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/picture.h"

namespace tools {

// The picture as a PNG file's bytes: 8-bit RGBA, deflated as tightly as zlib can.
std::vector<uint8_t> EncodePng(const host::Picture& picture);

// Writes the picture as a PNG file; false when the file cannot be written.
bool WritePng(const host::Picture& picture, const std::string& path);

}  // namespace tools
