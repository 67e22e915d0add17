/*
 * Caches the process id for all threads and the thread id for each one. A fork handler sets the
 * process id back to 0, meaning unknown, and CurrentTid asks again when the process id differs
 * from the one it cached for.
 */
#include "process_id.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace vemo::win {
namespace {

std::atomic<pid_t> g_pid{0};

void ForgetPid() { g_pid.store(0, std::memory_order_relaxed); }

}  // namespace

pid_t CurrentPid() {
  pid_t pid = g_pid.load(std::memory_order_relaxed);
  if (pid == 0) {
    static const bool registered = [] { return ::pthread_atfork(nullptr, nullptr, ForgetPid) == 0; }();
    (void)registered;
    pid = ::getpid();
    g_pid.store(pid, std::memory_order_relaxed);
  }
  return pid;
}

std::uint32_t CurrentTid() {
  thread_local pid_t cached_for = 0;
  thread_local std::uint32_t tid = 0;
  const pid_t pid = CurrentPid();
  if (cached_for != pid) {
    tid = static_cast<std::uint32_t>(::syscall(SYS_gettid));
    cached_for = pid;
  }
  return tid;
}

}  // namespace vemo::win
