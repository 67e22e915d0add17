// A private session for Core's tests, with this test process standing in for Manager (app 0): it
// registers a window under app 0 and collects the command codes posted to it.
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

class CoreTest : public vemo::test::SessionTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Commands posted to app 0 so far, after handling what is queued; clears the list.
  std::vector<Command> TakeCommands();
  // Pumps messages until `done` holds or `timeout` passes; returns whether it held.
  bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

  // Starts the test program with the given arguments; its process handle (owned by the test).
  HANDLE StartTestApp(const std::wstring& arguments);
  // Starts the test program as app `id`, waits until it has registered its window.
  HANDLE StartRegisteredApp(int id, const std::wstring& extra = L"");
  // Waits for a process to end (pumping messages) and closes its handle; its exit code.
  DWORD WaitAndClose(HANDLE process, std::chrono::milliseconds timeout = std::chrono::seconds(20));

  std::wstring TestAppPath() const;
  std::filesystem::path LogPath(int id) const;
  // The "<code> <lParam>" lines the test program of app `id` logged.
  std::vector<Command> LoggedCommands(int id) const;

  HWND managerWindow_ = nullptr;
  std::vector<HANDLE> started_;

private:
  void Pump();
  std::vector<Command> commands_;
};

}  // namespace vemo::core::test
