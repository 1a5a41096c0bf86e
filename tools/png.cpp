// The PNG writer, over zlib. The pictures are flat colours and whole-pixel scalings: left
// unfiltered, their rows give deflate long runs and whole repeated rows to match.
#include "tools/png.h"

#include <zlib.h>

#include <fstream>
#include <new>

namespace tools {

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>(v >> shift));
  }
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
  PutBigEndian(png, static_cast<uint32_t>(body.size()));
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  const uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
  PutBigEndian(png, static_cast<uint32_t>(crc));
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> z(size);
  const int status =
      compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  if (status != Z_OK) {
    // compressBound leaves room for any input: only zlib's own memory can run out, as a vector's
    // can.
    throw std::bad_alloc();
  }
  z.resize(size);
  return z;
}

}  // namespace

std::vector<uint8_t> EncodePng(const host::Picture& picture) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(picture.height) * (1 + picture.width * 4));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);  // no filter
    const auto row = picture.rgba.begin() + static_cast<long>(y) * picture.width * 4;
    raw.insert(raw.end(), row, row + picture.width * 4);
  }
  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(picture.width));
  PutBigEndian(header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Deflate(raw));
  Chunk(png, "IEND", {});
  return png;
}

bool WritePng(const host::Picture& picture, const std::string& path) {
  const std::vector<uint8_t> png = EncodePng(picture);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file);
}

}  // namespace tools
