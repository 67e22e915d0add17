// Whether a child process has been reaped, read from /proc as any observer would see it.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace vemo::test {

// The state letter of /proc/<pid>/stat ('Z' for a zombie), or 0 once the process is gone.
char ProcessStateLetter(pid_t pid);

// Waits until the process has been reaped: a zombie keeps its /proc entry, so the entry vanishes
// only once its parent has collected it. False when it is still there after `limit`.
bool ReapedWithin(pid_t pid, std::chrono::milliseconds limit);

}  // namespace vemo::test
