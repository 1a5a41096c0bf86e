// The program as a process of its own: what it says and how it ends. Tests that start processes
// run only where processes can be started.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/picture.h"
#include "machine/graphics.h"
#include "machine/text_layer.h"
#include "tests/machine/machine_fixture.h"
#include "tests/program/nodriver_report.h"
#include "tools/png.h"

namespace {

TEST(NoDriver, AsAProcessItReportsOnStandardErrorAndFails) {
  const std::string command = std::string(SLIDE_NODRIVER_PATH) + " 2>&1 >/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 256> buffer{};
  size_t n = 0;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    output.append(buffer.data(), n);
  }
  const int status = pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(output, kNoDriverReport);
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
  host::Picture shades{97, 401, {}};
  for (int y = 0; y < shades.height; ++y) {
    for (int x = 0; x < shades.width; ++x) {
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
    const int status = std::system(("convert -regard-warnings '" + path +
                                    "' -depth 8 'rgba:" + pixels + "' > '" + report + "' 2>&1")
                                       .c_str());

    std::ifstream said(report);
    EXPECT_EQ(status, 0) << std::string((std::istreambuf_iterator<char>(said)),
                                        std::istreambuf_iterator<char>());
    std::ifstream in(pixels, std::ios::binary);
    const std::vector<uint8_t> read((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    EXPECT_TRUE(read == picture.rgba) << read.size() << " bytes read of " << picture.rgba.size();
    std::remove(report.c_str());
  }
  std::remove(path.c_str());
  std::remove(pixels.c_str());
}

}  // namespace
