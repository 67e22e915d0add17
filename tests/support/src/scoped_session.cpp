#include <support/scoped_session.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <ipc/session.h>

namespace vemo::test {

namespace {

std::atomic<int> g_sessionCounter{0};

std::filesystem::path MakeTempFolder() {
  // Kept short: Unix socket paths below the runtime folder must fit in 108 bytes.
  std::string pattern = "/tmp/vt-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp");
  }
  return pattern;
}

// Shared sections outlive their users, and only a later user of the same session name reclaims
// them; a test's session name is never used again, so its sections go with it.
void RemoveSessionSections() {
  // The name of a section "x" of this session, without its leading '/' and the "x".
  std::string prefix = SessionObjectName("x").substr(1);
  prefix.pop_back();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) ::shm_unlink(("/" + name).c_str());
  }
}

}  // namespace

ScopedSession::ScopedSession()
    : session_("t" + std::to_string(getpid()) + "-" + std::to_string(g_sessionCounter.fetch_add(1))),
      base_(MakeTempFolder()),
      baseRoot_(base_ / "root") {
  std::filesystem::create_directories(baseRoot_);
  const auto run = base_ / "run";
  std::filesystem::create_directories(run);
  chmod(run.c_str(), 0700);
  SetVariable("VEMO_SESSION", session_);
  SetVariable("VEMO_ROOT", baseRoot_.string());
  SetVariable("XDG_RUNTIME_DIR", run.string());
}

ScopedSession::~ScopedSession() {
  RemoveSessionSections();  // while VEMO_SESSION still names this session
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->second) {
      setenv(it->first.c_str(), it->second->c_str(), 1);
    } else {
      unsetenv(it->first.c_str());
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(base_, ignored);
}

void ScopedSession::SetVariable(const char* name, const std::string& value) {
  const char* old = std::getenv(name);
  saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  setenv(name, value.c_str(), 1);
}

void ScopedSession::WriteFile(const std::filesystem::path& relative, const std::string& content) const {
  const auto path = HostPath(relative);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace vemo::test
