// A PNG writer small enough to need no library: stored deflate blocks, CRC-32 and Adler-32.
#include "hosts/picture.h"

#include <array>
#include <fstream>

namespace host {

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) {
        c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      }
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) {
    crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  }
  return ~crc;
}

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
  PutBigEndian(png, Crc32(png.data() + start, png.size() - start));
}

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> z{0x78, 0x01};
  constexpr size_t kBlock = 65535;
  size_t pos = 0;
  do {
    const size_t n = std::min(kBlock, raw.size() - pos);
    z.push_back(pos + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos),
             raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  uint32_t a = 1;
  uint32_t b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(z, (b << 16) | a);
  return z;
}

}  // namespace

Picture CaptureScreen(const machine::Graphics& graphics, const machine::TextLayer& text) {
  std::vector<uint8_t> frame(machine::kScreenWidth * machine::kScreenHeight);
  machine::ComposeFrame(graphics, text, frame.data());
  Picture picture{machine::kScreenWidth, machine::kScreenHeight, {}};
  picture.rgba.reserve(frame.size() * 4);
  for (uint8_t index : frame) {
    const uint32_t rgb = machine::kPaletteRgb[index];
    picture.rgba.push_back(static_cast<uint8_t>(rgb >> 16));
    picture.rgba.push_back(static_cast<uint8_t>(rgb >> 8));
    picture.rgba.push_back(static_cast<uint8_t>(rgb));
    picture.rgba.push_back(0xFF);
  }
  return picture;
}

std::vector<uint8_t> EncodePng(const Picture& picture) {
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
  Chunk(png, "IDAT", Zlib(raw));
  Chunk(png, "IEND", {});
  return png;
}

bool WritePng(const Picture& picture, const std::string& path) {
  const std::vector<uint8_t> png = EncodePng(picture);
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file);
}

}  // namespace host
