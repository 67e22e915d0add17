/*
 * Runs ParseCommandLine over a table of argument lists, checking which are accepted and what open
 * switch and flag word result, then checks --help separately.
 */
#include <gtest/gtest.h>

#include "command_line.h"

namespace vemo::filebrowser {
namespace {

TEST(FileBrowserCommandLine, FlagsAddUpAndBadArgumentsAreRefused) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    bool open;
    // Compared only for accepted rows. Named switches and --flags combine, so --video with 1 gives
    // 0x3; 0x100000000 needs a 33rd bit and is refused.
    DWORD flags;
  } cases[] = {
      {{}, true, false, 0},
      {{"--audio"}, true, false, 0x1},
      {{"--open", "--programs", "--single"}, true, true, 0x4000020},
      {{"--flags", "0x44000020"}, true, false, 0x44000020},
      {{"--video", "--flags", "1"}, true, false, 0x3},
      {{"--flags"}, false, false, 0},
      {{"--flags", "0x1zz"}, false, false, 0},
      {{"--flags", "0x100000000"}, false, false, 0},
      {{"--colour"}, false, false, 0},
  };
  for (const auto& c : cases) {
    // Fresh for each row, so text from an earlier refusal cannot satisfy the non-empty check.
    std::string error;
    const auto options = ParseCommandLine(c.args, error);
    ASSERT_EQ(options.has_value(), c.ok) << (c.args.empty() ? "" : c.args.front());
    if (!options) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(options->open, c.open);
    EXPECT_EQ(options->flags, c.flags);
  }
  std::string error;
  EXPECT_TRUE(ParseCommandLine({"--help"}, error)->help);
}

}  // namespace
}  // namespace vemo::filebrowser
