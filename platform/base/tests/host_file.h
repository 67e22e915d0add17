// Reading a file straight from the host, past the file layer under test.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vemo::test {

inline std::string ReadHost(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace vemo::test
