// The skin the build draws, put into a private session's home folder so that the program under test
// finds it where the unit keeps it.
#pragma once

#include <filesystem>

namespace vemo::test {

inline void InstallBuiltSkin(const std::filesystem::path& skinOutDir, const std::filesystem::path& home) {
  namespace fs = std::filesystem;
  fs::create_directories(home);
  fs::copy(skinOutDir / "Skins", home / "Skins", fs::copy_options::recursive);
  fs::copy(skinOutDir / "Strings", home / "Strings", fs::copy_options::recursive);
}

}  // namespace vemo::test
