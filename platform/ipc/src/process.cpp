// Child processes on pidfds: waitable, terminable without pid reuse races, always reaped.
#include <ipc/process.h>

#include <base/child_signals.h>
#include <base/error.h>
#include <base/strings.h>
#include <base/unique_fd.h>
#include <base/vpath.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <thread>

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

extern char** environ;

namespace vemo {

namespace {

int PidfdOpen(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

int PidfdSendSignal(int pidfd, int signal) {
  return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

// Reaps children whose handles were all closed while they still ran. Runs a thread only while
// there is such a child; the thread is joined when the library goes.
class Reaper {
 public:
  static Reaper* Instance() {
    static Reaper reaper;
    return gone_.load() ? nullptr : &reaper;
  }

  ~Reaper() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    Wake();
    if (thread_.joinable()) thread_.join();
    gone_ = true;
  }

  void Adopt(UniqueFd pidfd) {
    std::lock_guard lock(mutex_);
    orphans_.push_back(std::move(pidfd));
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { Run(); });
    }
    Wake();
  }

 private:
  Reaper() : wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_.Get(), &one, sizeof one);
  }

  void Run() {
    std::vector<pollfd> fds;
    for (;;) {
      fds.clear();
      fds.push_back({wake_.Get(), POLLIN, 0});
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        for (const auto& orphan : orphans_) fds.push_back({orphan.Get(), POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
      std::uint64_t drained = 0;
      [[maybe_unused]] const auto read = ::read(wake_.Get(), &drained, sizeof drained);
      std::lock_guard lock(mutex_);
      std::erase_if(orphans_, [](const UniqueFd& pidfd) {
        siginfo_t info{};
        return waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd.Get()), &info, WEXITED | WNOHANG) != 0 ||
               info.si_pid != 0;
      });
    }
  }

  static inline std::atomic<bool> gone_{false};
  std::mutex mutex_;
  bool stopping_ = false;
  UniqueFd wake_;
  std::vector<UniqueFd> orphans_;
  std::thread thread_;
};

// One process, shared by its process and thread handles.
class ChildState {
 public:
  ChildState(UniqueFd pidfd, pid_t pid, bool ourChild) : pidfd_(std::move(pidfd)), pid_(pid), ourChild_(ourChild) {}

  ~ChildState() {
    if (!ourChild_ || Ended()) return;
    if (Reaper* reaper = Reaper::Instance()) reaper->Adopt(std::move(pidfd_));
  }

  int PollFd() const { return pidfd_.Get(); }
  pid_t Pid() const { return pid_; }

  // Reaps the child if it has ended; true once it has.
  bool Ended() {
    std::lock_guard lock(mutex_);
    return EndedLocked();
  }

  DWORD ExitCode() {
    std::lock_guard lock(mutex_);
    return EndedLocked() ? exitCode_ : STILL_ACTIVE;
  }

  bool Terminate(UINT code) {
    std::lock_guard lock(mutex_);
    if (EndedLocked()) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    if (PidfdSendSignal(pidfd_.Get(), SIGKILL) != 0) return FailWithErrno(false, errno == ESRCH ? EACCES : errno);
    if (!terminateCode_) terminateCode_ = code;
    return true;
  }

 private:
  bool EndedLocked() {
    if (ended_) return true;
    if (!ourChild_) {
      if (!IsReadableNow(pidfd_.Get())) return false;
      ended_ = true;  // not our child: the status is not ours to read
      exitCode_ = 0;
      return true;
    }
    siginfo_t info{};
    if (waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd_.Get()), &info, WEXITED | WNOHANG) != 0) {
      // Reaped through another handle opened by pid: ended, status unknown.
      ended_ = errno == ECHILD;
      exitCode_ = 0;
      return ended_;
    }
    if (info.si_pid == 0) return false;
    ended_ = true;
    if (info.si_code == CLD_EXITED) {
      exitCode_ = static_cast<DWORD>(info.si_status);
    } else if (terminateCode_ && info.si_status == SIGKILL) {
      exitCode_ = *terminateCode_;
    } else {
      exitCode_ = 128 + static_cast<DWORD>(info.si_status);
    }
    return true;
  }

  std::mutex mutex_;
  UniqueFd pidfd_;
  pid_t pid_;
  bool ourChild_;
  bool ended_ = false;
  DWORD exitCode_ = STILL_ACTIVE;
  std::optional<UINT> terminateCode_;
};

class ProcessObject final : public KernelObject {
 public:
  explicit ProcessObject(std::shared_ptr<ChildState> state) : state_(std::move(state)) {}
  int PollFd() const override { return state_->PollFd(); }
  bool TryAcquire() override { return IsReadableNow(state_->PollFd()); }
  ChildState& State() { return *state_; }

 private:
  std::shared_ptr<ChildState> state_;
};

bool IsRunnableFile(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool EndsWithExe(std::wstring_view path) {
  return path.size() > 4 && EqualsNoCase(path.substr(path.size() - 4), L".exe");
}

std::optional<std::filesystem::path> ResolveProgramCandidate(std::wstring_view path) {
  auto host = ResolveAnyPath(path);
  if (host && IsRunnableFile(*host)) return host;
  if (!path.empty() && path.front() != L'/' && EndsWithExe(path)) {
    host = ResolveAnyPath(path.substr(0, path.size() - 4));
    if (host && IsRunnableFile(*host)) return host;
  }
  return std::nullopt;
}

}  // namespace

std::string ResolveProgramPath(std::wstring_view path) {
  if (path.empty()) return {};
  auto host = ResolveProgramCandidate(path);
  // A bare program name is looked for in the root, then in "\Windows", as on the device.
  if (!host && path.find_first_of(L"\\/") == std::wstring_view::npos) {
    host = ResolveProgramCandidate(L"\\Windows\\" + std::wstring(path));
  }
  return host ? host->string() : std::string();
}

}  // namespace vemo

BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW,
                    LPPROCESS_INFORMATION processInformation) {
  if (creationFlags & CREATE_SUSPENDED || environment != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::vector<std::wstring> arguments = vemo::SplitCommandLine(commandLine ? commandLine : L"");
  std::wstring program;
  if (applicationName && *applicationName) {
    program = applicationName;
  } else if (!arguments.empty()) {
    program = arguments.front();
    arguments.erase(arguments.begin());
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::string hostProgram = vemo::ResolveProgramPath(program);
  if (hostProgram.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::string directory;
  if (currentDirectory && *currentDirectory) {
    const auto host = vemo::ResolveAnyPath(currentDirectory);
    if (!host) return FALSE;
    directory = host->string();
  }

  // Everything the child needs is prepared before fork: after it, only async-signal-safe calls.
  std::vector<std::string> argStrings;
  argStrings.push_back(hostProgram);
  for (const auto& argument : arguments) argStrings.push_back(vemo::WideToUtf8(argument));
  std::vector<char*> argv;
  for (auto& argument : argStrings) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) return vemo::FailWithErrno(FALSE, errno);
  vemo::UniqueFd errorRead(errorPipe[0]);
  vemo::UniqueFd errorWrite(errorPipe[1]);

  const pid_t pid = fork();
  if (pid < 0) return vemo::FailWithErrno(FALSE, errno);
  if (pid == 0) {
    // Descriptors of other libraries that lack O_CLOEXEC must not leak into the program either.
    syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    vemo::RestoreDefaultSigpipe();
    int error = 0;
    if (!directory.empty() && chdir(directory.c_str()) != 0) {
      error = errno;
    } else {
      execve(argv[0], argv.data(), environ);
      error = errno;
    }
    [[maybe_unused]] const auto written = ::write(errorWrite.Get(), &error, sizeof error);
    _exit(127);
  }
  errorWrite.Reset();
  int childError = 0;
  ssize_t got = 0;
  do {
    got = ::read(errorRead.Get(), &childError, sizeof childError);
  } while (got < 0 && errno == EINTR);
  if (got == sizeof childError) {
    waitpid(pid, nullptr, 0);
    SetLastError(childError == ENOENT || childError == EACCES ? ERROR_FILE_NOT_FOUND
                                                              : vemo::ErrorFromErrno(childError));
    return FALSE;
  }

  // The child is not reaped before we hold its pidfd, so the pid cannot have been reused.
  vemo::UniqueFd pidfd(vemo::PidfdOpen(pid));
  if (!pidfd) {
    const int error = errno;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return vemo::FailWithErrno(FALSE, error);
  }
  auto state = std::make_shared<vemo::ChildState>(std::move(pidfd), pid, true);
  HANDLE process = vemo::RegisterHandle(std::make_shared<vemo::ProcessObject>(state));
  HANDLE thread = vemo::RegisterHandle(std::make_shared<vemo::ProcessObject>(state));
  if (processInformation) {
    processInformation->hProcess = process;
    processInformation->hThread = thread;
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = static_cast<DWORD>(pid);
  } else {
    CloseHandle(process);
    CloseHandle(thread);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode) {
  const auto object = vemo::LookupHandleAs<vemo::ProcessObject>(process);
  if (!object || exitCode == nullptr) return FALSE;
  *exitCode = object->State().ExitCode();
  return TRUE;
}

BOOL TerminateProcess(HANDLE process, UINT exitCode) {
  const auto object = vemo::LookupHandleAs<vemo::ProcessObject>(process);
  return object && object->State().Terminate(exitCode) ? TRUE : FALSE;
}

DWORD GetProcessId(HANDLE process) {
  const auto object = vemo::LookupHandleAs<vemo::ProcessObject>(process);
  return object ? static_cast<DWORD>(object->State().Pid()) : 0;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }

HANDLE OpenProcess(DWORD, BOOL, DWORD processId) {
  const auto pid = static_cast<pid_t>(processId);
  vemo::UniqueFd pidfd(pid > 0 ? vemo::PidfdOpen(pid) : -1);
  if (!pidfd) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  siginfo_t info{};
  const bool ourChild =
      waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd.Get()), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
  return vemo::RegisterHandle(
      std::make_shared<vemo::ProcessObject>(std::make_shared<vemo::ChildState>(std::move(pidfd), pid, ourChild)));
}
