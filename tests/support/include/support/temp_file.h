// A file name of one test in the temporary folder, unique to the process and the object; whatever
// the test leaves under it goes with the object.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

namespace vemo::test {

class TempFile {
 public:
  // <temporary folder>/<stem>_<pid>_<n><extension>
  TempFile(std::string_view stem, std::string_view extension) {
    static std::atomic<int> count{0};
    path_ = std::filesystem::path(::testing::TempDir()) / (std::string(stem) + "_" + std::to_string(::getpid()) + "_" +
                                                           std::to_string(++count) + std::string(extension));
  }
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string String() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace vemo::test
