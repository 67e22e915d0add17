// A private session with the default skin's images and texts installed under "\Vemo". A test that
// opens windows does so inside InChild, so that the test program itself never binds to a session
// and the browser tests that fork after it still start clean.
#pragma once

#include <gtest/gtest.h>
#include <support/window_session.h>

#include <filesystem>

namespace vemo::file::testing {

class FileSessionTest : public vemo::test::WindowSessionTest {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
  }
};

}  // namespace vemo::file::testing
