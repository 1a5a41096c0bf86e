// The program as a process of its own: what it says and how it ends. Tests that start processes
// run only where processes can be started.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace
