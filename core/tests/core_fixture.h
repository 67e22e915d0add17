// Fixtures for Core's tests. Every test has a private session (VEMO_SESSION, VEMO_ROOT).
//
// CoreSessionTest: the session and helpers to start the test program.
// CoreTest: adds Manager. The window layer binds a process to the first session it used, so each
// test's window code runs in a forked child (InManager), where this test process stands in for
// Manager (app 0): it registers a window under app 0 and collects the codes posted to it.
#pragma once

#include <core/vemocore.h>

#include <support/scoped_session.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vemo::core::test {

struct Command {
  unsigned long code;
  long value;
  bool operator==(const Command&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Command& command);

class CoreSessionTest : public vemo::test::SessionTest {
 protected:
  void TearDown() override;

  // Pumps messages (when a Manager window exists) until `done` holds or `timeout` passes.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Starts the test program with the given arguments; its process handle (owned by the test).
  HANDLE StartTestApp(const std::wstring& arguments);
  // Waits for a process to end and closes its handle; its exit code. One that does not end in
  // time is terminated.
  DWORD WaitAndClose(HANDLE process, std::chrono::milliseconds timeout = std::chrono::seconds(20));

  std::wstring TestAppPath() const;
  std::filesystem::path LogPath(int id) const;
  // The "<code> <lParam>" lines the test program of app `id` logged.
  std::vector<Command> LoggedCommands(int id) const;

  HWND managerWindow_ = nullptr;
  std::vector<HANDLE> started_;

 private:
  virtual void Pump() {}
};

class CoreTest : public CoreSessionTest {
 protected:
  // Runs `body` in a forked child with the Manager window set up, and expects it to pass.
  void InManager(const std::function<void()>& body);

  // Commands posted to app 0 so far, after handling what is queued; clears the list.
  std::vector<Command> TakeCommands();
  // Starts the test program as app `id` and waits until it has registered its window.
  HANDLE StartRegisteredApp(int id, const std::wstring& extra = L"");

 private:
  void SetUpManager();
  void TearDownManager();
  void Pump() override;
  std::vector<Command> commands_;
};

}  // namespace vemo::core::test
