#include "touch_calibration.h"

#include <base/strings.h>
#include <ipc/process.h>
#include <ipc/sync.h>
#include <win/input.h>
#include <win/messages.h>

#include <cstdlib>

namespace vemo::manager {

CTouchCalibration::~CTouchCalibration() {
  quit_ = true;
  Join();
}

void CTouchCalibration::Toggle() {
  if (running_) {
    Stop();
  } else {
    Start();
  }
}

void CTouchCalibration::Stop() {
  if (!running_.exchange(false)) return;
  vemo::win::InjectKey(WM_KEYDOWN, VK_ESCAPE);
  vemo::win::InjectKey(WM_KEYUP, VK_ESCAPE);
}

void CTouchCalibration::Start() {
  // A calibration stopped earlier that did not end on its Escape is ended now.
  quit_ = true;
  Join();
  const char* program = std::getenv("VEMO_CALIBRATE_PROGRAM");
  if (program == nullptr || *program == '\0') return;
  const std::wstring path = Utf8ToWide(program);
  PROCESS_INFORMATION info;
  if (!CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info)) return;
  running_ = true;
  quit_ = false;
  worker_ = std::thread([this, process = info.hProcess, thread = info.hThread] {
    // Waits in slices so that Manager's end is never held up by a calibration left open.
    while (!quit_ && WaitForSingleObject(process, 100) == WAIT_TIMEOUT) {
    }
    if (quit_ && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
    CloseHandle(thread);
    CloseHandle(process);
    running_ = false;
  });
}

void CTouchCalibration::Join() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace vemo::manager
