// A private session with the default skin's images and texts installed under "\Vemo".
#pragma once

#include <gtest/gtest.h>
#include <support/scoped_session.h>

#include <filesystem>

namespace vemo::file::testing {

class FileSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
  }

  vemo::test::ScopedSession session_;
};

}  // namespace vemo::file::testing
