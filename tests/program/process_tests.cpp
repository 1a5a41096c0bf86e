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

#include "hosts/picture.h"
#include "machine/graphics.h"
#include "machine/text_layer.h"
#include "tests/machine/machine_fixture.h"
#include "tests/program/nodriver_report.h"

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

TEST(Png, AnImageReaderAcceptsTheFile) {
  machine::Graphics g;
  machine::TextLayer t;
  g.FillBox(10, 10, 100, 100, 12);
  t.Write(1, 1, std::string("SLIDE") + machine_fixture::kCircled1);
  const std::string path =
      testing::TempDir() + "slide_process_tests_" + std::to_string(::getpid()) + ".png";
  if (std::system("command -v identify >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ImageMagick's identify is not installed";
  }
  ASSERT_TRUE(host::WritePng(host::CaptureScreen(g, t), path));
  const std::string report = path + ".txt";

  const int status = std::system(
      ("identify -regard-warnings -format '%w %h' '" + path + "' > '" + report + "' 2>&1").c_str());

  std::ifstream in(report);
  const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(report.c_str());
  EXPECT_EQ(status, 0) << said;
  std::remove(path.c_str());
  EXPECT_EQ(said, "640 400");
}

}  // namespace
