// Child processes on pidfds: waitable, terminable without pid reuse races, reaped as they end.
#include <ipc/process.h>

#include <base/child_signals.h>
#include <base/error.h>
#include <base/strings.h>
#include <base/unique_fd.h>
#include <base/vpath.h>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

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

// One process, shared by its process and thread handles and, while it runs, by the child watch.
class ChildState {
 public:
  ChildState(UniqueFd pidfd, pid_t pid, bool ourChild) : pidfd_(std::move(pidfd)), pid_(pid), ourChild_(ourChild) {}

  int PollFd() const { return pidfd_.Get(); }
  pid_t Pid() const { return pid_; }

  // Reaps the child if it has ended; true once it has. The descriptor stays readable after the
  // reap, so waits on the handle still see the end.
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
      // Reaped by code that waits for it by pid: ended, status unknown.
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

// Reaps every child of this process the moment it ends, whether or not a handle to it is open:
// an ended program never stays behind as a zombie until someone asks for its code. The status is
// kept in the child's state, so open handles still give the exit code. The thread runs only while
// some child runs and is joined when the library goes.
class ChildWatch {
 public:
  static ChildWatch* Instance() {
    static ChildWatch watch;
    if (gone_.load()) return nullptr;
    watch.ForgetParentAfterFork();
    return &watch;
  }

  ~ChildWatch() {
    ForgetParentAfterFork();
    std::unique_ptr<std::thread> thread;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      thread = std::move(thread_);
    }
    Wake();
    if (thread && thread->joinable()) thread->join();
    gone_ = true;
    live_ = nullptr;
  }

  void Watch(std::shared_ptr<ChildState> child) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    children_.push_back(std::move(child));
    if (!running_) {
      // A thread that found nothing to watch has left its loop; collect it before the next.
      if (thread_ && thread_->joinable()) thread_->join();
      running_ = true;
      thread_ = std::make_unique<std::thread>([this] { Run(); });
    }
    Wake();
  }

  // The state of a running child of this process, so that every handle to it shares one status.
  std::shared_ptr<ChildState> Find(pid_t pid) {
    std::lock_guard lock(mutex_);
    for (const auto& child : children_) {
      if (child->Pid() == pid) return child;
    }
    return nullptr;
  }

 private:
  ChildWatch() : owner_(getpid()), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    live_ = this;
    // A process forked without exec (tests do) must find the lock free; the watch thread never
    // holds it for long.
    pthread_atfork([] { Lock(); }, [] { Unlock(); }, [] { Unlock(); });
  }

  static void Lock() {
    if (ChildWatch* watch = live_) watch->mutex_.lock();
  }
  static void Unlock() {
    if (ChildWatch* watch = live_) watch->mutex_.unlock();
  }

  // In a forked copy of the process, the thread, the children and the wake-up descriptor are the
  // parent's: the copy starts afresh, leaving the thread object alone (there is no such thread here).
  void ForgetParentAfterFork() {
    std::lock_guard lock(mutex_);
    if (owner_ == getpid()) return;
    owner_ = getpid();
    parentsThread_ = thread_.release();
    children_.clear();
    running_ = false;
    wake_ = UniqueFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  }

  void Wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_.Get(), &one, sizeof one);
  }

  void Run() {
    std::vector<pollfd> fds;
    for (;;) {
      fds.clear();
      {
        std::lock_guard lock(mutex_);
        if (stopping_ || children_.empty()) {
          running_ = false;
          return;
        }
        fds.push_back({wake_.Get(), POLLIN, 0});
        for (const auto& child : children_) fds.push_back({child->PollFd(), POLLIN, 0});
      }
      if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
        std::lock_guard lock(mutex_);
        running_ = false;
        return;
      }
      std::uint64_t drained = 0;
      [[maybe_unused]] const auto read = ::read(fds.front().fd, &drained, sizeof drained);
      std::lock_guard lock(mutex_);
      std::erase_if(children_, [](const std::shared_ptr<ChildState>& child) { return child->Ended(); });
    }
  }

  static inline std::atomic<bool> gone_{false};
  static inline std::atomic<ChildWatch*> live_{nullptr};
  std::mutex mutex_;
  pid_t owner_;
  bool stopping_ = false;
  bool running_ = false;
  UniqueFd wake_;
  std::vector<std::shared_ptr<ChildState>> children_;
  std::unique_ptr<std::thread> thread_;
  std::thread* parentsThread_ = nullptr;  // the parent's, in a forked copy: never joined, never freed
};

std::shared_ptr<ChildState> NewChildState(UniqueFd pidfd, pid_t pid, bool ourChild) {
  auto state = std::make_shared<ChildState>(std::move(pidfd), pid, ourChild);
  if (ourChild) {
    if (ChildWatch* watch = ChildWatch::Instance()) watch->Watch(state);
  }
  return state;
}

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
  auto state = vemo::NewChildState(std::move(pidfd), pid, true);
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
  // A child started here shares the state its other handles have, and with it its exit code.
  if (vemo::ChildWatch* watch = vemo::ChildWatch::Instance()) {
    if (auto known = watch->Find(pid)) return vemo::RegisterHandle(std::make_shared<vemo::ProcessObject>(known));
  }
  siginfo_t info{};
  const bool ourChild =
      waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(pidfd.Get()), &info, WEXITED | WNOHANG | WNOWAIT) == 0;
  return vemo::RegisterHandle(
      std::make_shared<vemo::ProcessObject>(vemo::NewChildState(std::move(pidfd), pid, ourChild)));
}
