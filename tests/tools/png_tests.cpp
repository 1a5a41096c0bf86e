// The PNG writer: what it writes, what it reports, and what another program reads back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/picture.h"
#include "tests/support/machine_fixture.h"
#include "tools/png.h"

namespace {

using machine::Graphics;
using machine::kScreenHeight;
using machine::kScreenWidth;
using machine::TextLayer;
using machine_fixture::kCircled1;

// Encodes pictures to temporary PNG files and checks the result from outside the encoder. The
// fixture gives each of its tests a small drawn screen and a path, and removes whatever was left
// there. One test reads the header bytes directly and one provokes a failed open. The last stands
// apart from the fixture and has an external decoder turn each file back into raw RGBA, compared
// with the source picture.
class PngTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing a file.
    path = testing::TempDir() + "slide_picture_tests_" + std::to_string(::getpid()) + ".png";
    g.FillBox(10, 10, 100, 100, 12);
    t.Write(1, 1, std::string("SLIDE") + kCircled1);
  }
  void TearDown() override { std::remove(path.c_str()); }

  machine::Graphics g;
  machine::TextLayer t;
  std::string path;
};

TEST_F(PngTest, WritesAPngOfTheScreensSize) {
  ASSERT_TRUE(tools::WritePng(host::CaptureScreen(g, t), path));

  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  // Fatal, since the checks below index up to byte 23.
  ASSERT_GE(bytes.size(), 24U);
  const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
  // After the 8 signature bytes come a 4-byte chunk length, the type at 12, then width at 16 and
  // height at 20.
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  // PNG stores numbers high byte first: 00 00 02 80 gives (2 << 8) | 128 = 640.
  const auto word = [&](size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
  };
  EXPECT_EQ(word(16), machine::kScreenWidth);
  EXPECT_EQ(word(20), machine::kScreenHeight);
}

TEST_F(PngTest, UnwritablePathIsReported) {
  EXPECT_FALSE(tools::WritePng(host::CaptureScreen(g, t), "/nonexistent-dir/screen.png"));
}

// Another program's PNG reader (ImageMagick's) reads back every byte written, alpha included: the
// screen as the tools take it, and a picture of every alpha an icon has, over more than one deflate
// window of rows.
TEST(Png, AnImageReaderReadsBackEveryPixel) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  }
  machine::Graphics g;
  machine::TextLayer t;
  g.FillBox(10, 10, 100, 100, 12);
  t.Write(1, 1, std::string("SLIDE") + machine_fixture::kCircled1);
  // Each row is 1 + 97 * 4 = 389 bytes, so 401 rows make 155989, well past deflate's 32768-byte
  // window.
  host::Picture shades{97, 401, {}};
  for (int y = 0; y < shades.height; ++y) {
    for (int x = 0; x < shades.width; ++x) {
      // The casts wrap modulo 256: x = 40 gives red 280 - 256 = 24. Alpha changes with every step
      // along a row or column.
      const std::array<uint8_t, 4> pixel{
          static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y), static_cast<uint8_t>((x ^ y) * 5),
          static_cast<uint8_t>(std::array{0, 128, 255}[(x + y) % 3])};
      shades.rgba.insert(shades.rgba.end(), pixel.begin(), pixel.end());
    }
  }
  const std::string path =
      testing::TempDir() + "slide_process_tests_" + std::to_string(::getpid()) + ".png";
  const std::string pixels = path + ".rgba";
  for (const host::Picture& picture : {host::CaptureScreen(g, t), shades}) {
    SCOPED_TRACE(std::to_string(picture.width) + "x" + std::to_string(picture.height));
    ASSERT_TRUE(tools::WritePng(picture, path));

    const std::string report = path + ".txt";
    // The rgba: prefix with depth 8 yields headerless bytes in the order of picture.rgba; warnings
    // also make the status nonzero.
    const int status = std::system(("convert -regard-warnings '" + path +
                                    "' -depth 8 'rgba:" + pixels + "' > '" + report + "' 2>&1")
                                       .c_str());

    std::ifstream said(report);
    EXPECT_EQ(status, 0) << std::string((std::istreambuf_iterator<char>(said)),
                                        std::istreambuf_iterator<char>());
    std::ifstream in(pixels, std::ios::binary);
    const std::vector<uint8_t> read((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // Compared as a bool so that a failure prints two sizes, not the contents.
    EXPECT_TRUE(read == picture.rgba) << read.size() << " bytes read of " << picture.rgba.size();
    std::remove(report.c_str());
  }
  std::remove(path.c_str());
  std::remove(pixels.c_str());
}

}  // namespace
