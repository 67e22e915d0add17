// A private session for one test: its own VEMO_SESSION, VEMO_ROOT and runtime folder, so that
// tests running side by side never see each other's files, events, sections or windows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vemo::test {

// Makes a fresh temporary folder and points the environment at it for its lifetime:
//   VEMO_SESSION    a name unique to this process and fixture ("t<pid>-<n>")
//   VEMO_ROOT       <base>/root (created; the virtual root "\")
//   XDG_RUNTIME_DIR <base>/run  (created, mode 0700; the session's runtime folder lies below)
// Child processes started meanwhile inherit all three. The destructor restores the previous
// values and removes the folder. Not for use from several threads at once (it changes the
// environment).
class ScopedSession {
 public:
  ScopedSession();
  ~ScopedSession();
  ScopedSession(const ScopedSession&) = delete;
  ScopedSession& operator=(const ScopedSession&) = delete;

  const std::string& Session() const { return session_; }
  const std::filesystem::path& Base() const { return base_; }
  const std::filesystem::path& Root() const { return baseRoot_; }

  // Host path of a virtual path under the root, without case matching ("Vemo/Config.ini" style
  // relative part): Root() / relative.
  std::filesystem::path HostPath(const std::filesystem::path& relative) const { return baseRoot_ / relative; }

  // Writes a file under the root (creating folders), for setting up test data.
  void WriteFile(const std::filesystem::path& relative, const std::string& content) const;

 private:
  void SetVariable(const char* name, const std::string& value);

  std::string session_;
  std::filesystem::path base_;
  std::filesystem::path baseRoot_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A GoogleTest fixture giving every test its own session.
class SessionTest : public ::testing::Test {
 protected:
  ScopedSession session_;
};

}  // namespace vemo::test
