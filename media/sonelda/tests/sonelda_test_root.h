// What the player finds under a test's private root before it starts: the default skin's pictures
// and texts in its home folder, and an empty audio folder.
#pragma once

#include <support/scoped_session.h>
#include <support/skin_home.h>

#include <filesystem>

namespace vemo::sonelda::testing {

inline void InstallPlayerRoot(const test::ScopedSession& session) {
  test::InstallBuiltSkin(SKIN_OUT_DIR, session.HostPath("Vemo"));
  std::filesystem::create_directories(session.HostPath("NAND Flash/Audio"));
}

}  // namespace vemo::sonelda::testing
