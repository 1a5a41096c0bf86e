// Pictures of the screen: the PNG writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/picture.h"
#include "tests/machine/machine_fixture.h"
#include "tools/png.h"

namespace {

using machine::Graphics;
using machine::kScreenHeight;
using machine::kScreenWidth;
using machine::TextLayer;
using machine_fixture::kCircled1;

class PngTest : public testing::Test {
 protected:
  void SetUp() override {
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
  ASSERT_GE(bytes.size(), 24U);
  const std::vector<uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), bytes.begin()));
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  const auto word = [&](size_t at) {
    return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
  };
  EXPECT_EQ(word(16), machine::kScreenWidth);
  EXPECT_EQ(word(20), machine::kScreenHeight);
}

TEST_F(PngTest, UnwritablePathIsReported) {
  EXPECT_FALSE(tools::WritePng(host::CaptureScreen(g, t), "/nonexistent-dir/screen.png"));
}

}  // namespace
