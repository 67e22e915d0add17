// What the player finds under a test's private root before it starts: the default skin's pictures
// and texts in its home folder, and an empty audio folder.
#pragma once

#include <support/scoped_session.h>

#include <filesystem>

namespace vemo::sonelda::testing {

inline void InstallPlayerRoot(const test::ScopedSession& session) {
  namespace fs = std::filesystem;
  const fs::path vemo = session.HostPath("Vemo");
  fs::create_directories(vemo);
  fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", vemo / "Skins", fs::copy_options::recursive);
  fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", vemo / "Strings", fs::copy_options::recursive);
  fs::create_directories(session.HostPath("NAND Flash/Audio"));
}

}  // namespace vemo::sonelda::testing
