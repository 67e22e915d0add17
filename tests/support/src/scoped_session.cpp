#include <support/scoped_session.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include <base/unique_fd.h>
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

// What a process's file holds, empty when it cannot be read. The process may end while it is read,
// and the read then fails (ESRCH): a stream buffer would throw that through the destructor.
std::string ReadProcFile(const std::filesystem::path& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return {};
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd.Get(), buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

// A program started from the session's root (a link named like one of the system's) that is still
// running when its test ends would outlive the run, one more each time the test runs. The test has
// failed to end it, or let a program it drove start it; either way it goes with the session. Only
// processes started from the root with the session's name are touched.
void EndProgramsLeftInSession(const std::string& session, const std::filesystem::path& base) {
  const std::string root = base.string() + "/";
  const std::string marker = "VEMO_SESSION=" + session;
  std::vector<pid_t> left;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (pid == getpid()) continue;
    const std::string command = ReadProcFile(entry.path() / "cmdline");
    if (!command.starts_with(root)) continue;
    const std::string environment = ReadProcFile(entry.path() / "environ");
    std::size_t at = 0;
    for (std::size_t end; (end = environment.find('\0', at)) != std::string::npos; at = end + 1) {
      if (environment.compare(at, end - at, marker) == 0) {
        left.push_back(pid);
        break;
      }
    }
  }
  // A child of the test process is left for its owner to reap (or goes with the test process).
  for (const pid_t pid : left) ::kill(pid, SIGKILL);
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
  EndProgramsLeftInSession(session_, base_);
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
