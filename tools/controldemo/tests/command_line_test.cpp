// The demo's command line: help without a display, and a clear refusal instead of an endless run
// when there is no display to show the screen on.
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <support/scoped_session.h>

#include <support/child_process.h>

namespace vemo::controldemo::testing {

using vemo::test::ChildProcess;
namespace {

using namespace std::chrono_literals;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DemoCommandLine, AnswersAtOnceWithoutADisplay) {
  const struct {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  } cases[] = {
      {{"--help"}, 0, "usage: vemo-controldemo"},
      {{"-h"}, 0, "usage: vemo-controldemo"},
      {{"--bogus"}, 2, "usage: vemo-controldemo"},
      {{}, 1, "no display"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(no arguments)" : c.args.front());
    vemo::test::ScopedSession session;
    const auto output = session.Base() / "output.txt";
    ChildProcess demo(CONTROLDEMO_PROGRAM, {"DISPLAY=", "VEMO_DISPLAY="}, c.args, output.string());
    ASSERT_TRUE(demo.Started());
    EXPECT_EQ(demo.WaitExit(10s), c.exitCode);
    EXPECT_NE(ReadFile(output).find(c.says), std::string::npos) << ReadFile(output);
  }
}

}  // namespace
}  // namespace vemo::controldemo::testing
