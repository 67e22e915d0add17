// The run command and the tests share the build folder "build": whichever configured it last, the
// folder must hold what that command states, not what the other one left in its cache. The real
// configure script runs over a copy of the tree that holds only the build's option declarations, so
// each configure takes a moment instead of the whole project's.
#include <gtest/gtest.h>
#include <support/scoped_session.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

using Cache = std::map<std::string, std::string>;

// The entries a configure decides on: everything but CMake's internal and per-folder records.
Cache ReadCache(const fs::path& folder) {
  Cache entries;
  std::ifstream in(folder / "CMakeCache.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line[0] == '/') continue;
    const auto colon = line.find(':');
    const auto equals = line.find('=', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || equals == std::string::npos) continue;
    const std::string type = line.substr(colon + 1, equals - colon - 1);
    if (type == "INTERNAL" || type == "STATIC") continue;
    entries[line.substr(0, colon)] = line.substr(equals + 1);
  }
  return entries;
}

class BuildCommandsTest : public vemo::test::SessionTest {
 protected:
  void SetUp() override {
    tree_ = session_.Base() / "tree";
    fs::create_directories(tree_ / "scripts");
    fs::create_directories(tree_ / "cmake");
    fs::copy_file(fs::path(SOURCE_DIR) / "scripts" / "configure.sh", tree_ / "scripts" / "configure.sh");
    fs::copy_file(fs::path(SOURCE_DIR) / "cmake" / "Options.cmake", tree_ / "cmake" / "Options.cmake");
    std::ofstream(tree_ / "CMakeLists.txt") << "cmake_minimum_required(VERSION 3.25)\n"
                                               "project(vemo_options LANGUAGES NONE)\n"
                                               "include(cmake/Options.cmake)\n";
  }

  // scripts/configure.sh <kind> <folder>, as run.sh and test.sh call it; its cache afterwards.
  Cache Configure(const std::string& kind, const std::string& folder) {
    const fs::path log = session_.Base() / (folder + ".log");
    const std::string command = "bash '" + (tree_ / "scripts" / "configure.sh").string() + "' " + kind + " '" +
                                (session_.Base() / folder).string() + "' >>'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << kind << " in " << folder << ":\n" << ReadAll(log);
    return ReadCache(session_.Base() / folder);
  }

  fs::path tree_;
};

// The two orders of the README's commands in one clone: run then test, and test then run.
TEST_F(BuildCommandsTest, EitherOrderLeavesWhatTheLastCommandStates) {
  const Cache run = Configure("run", "run-first");
  const Cache test = Configure("test", "test-first");
  ASSERT_EQ(run.at("VEMO_TESTS"), "OFF");
  ASSERT_EQ(test.at("VEMO_TESTS"), "ON");

  EXPECT_EQ(Configure("test", "run-first"), test) << "the tests after the run command";
  EXPECT_EQ(Configure("run", "test-first"), run) << "the run command after the tests";
}

}  // namespace
