// The registry within one process: status words, the codes they post to Manager, windows.
#include "core_fixture.h"

#include <win/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace vemo::core::test {
namespace {

using RegistryTest = CoreTest;

// One row of the table below. An empty `posted` means that no command at all may arrive, not that
// the code is left unchecked.
struct Transition {
  unsigned long from;
  unsigned long to;
  std::optional<unsigned long> posted;  // code posted to app 0 with lParam = the id, if any
};

TEST_F(RegistryTest, StatusChangesPostTheirCodeToManager) {
  InManager([&] {
    // Leaving for 0 takes precedence over the playing change: 3 -> 0 posts CORE_CMD_APP_EXITED
    // alone, although the step from 3 also ends playing. Both codes depend on bit 0 being set
    // before the change, which is why 2 -> 3 is silent while 1 -> 3 is not.
    const Transition transitions[] = {
        {0, 0, std::nullopt},                 // unchanged
        {0, 1, std::nullopt},                 // a program starts
        {1, 1, std::nullopt},                 // unchanged
        {1, 3, CORE_CMD_APP_STATUS_CHANGED},  // starts playing
        {3, 1, CORE_CMD_APP_STATUS_CHANGED},  // stops playing
        {3, 0, CORE_CMD_APP_EXITED},          // ends while playing
        {1, 0, CORE_CMD_APP_EXITED},          // ends
        {2, 0, CORE_CMD_APP_EXITED},          // any non-zero value to 0
        {2, 3, std::nullopt},                 // bit 0 was clear: no change reported
        {0, 2, std::nullopt},                 // from 0: nothing
    };
    constexpr int id = APP_ID_RADIO;
    for (const Transition& t : transitions) {
      SCOPED_TRACE(testing::Message() << t.from << " -> " << t.to);
      // Each row starts again from 0, because the row before leaves its own end value in the
      // entry. This reset and the step to `from` may post codes themselves: after the row 1 -> 3
      // the reset goes 3 -> 0 and posts an exit. The TakeCommands below throws those away, so that
      // only the step to `to` is judged.
      CVemoCore::SetAppStatus(id, APP_STATUS_NONE);
      CVemoCore::SetAppStatus(id, t.from);
      TakeCommands();
      CVemoCore::SetAppStatus(id, t.to);
      EXPECT_EQ(CVemoCore::GetAppStatus(id), t.to);
      // The whole list is compared, so a code posted twice or an additional one fails as well as a
      // missing one.
      std::vector<Command> expected;
      if (t.posted) expected.push_back({*t.posted, id});
      EXPECT_EQ(TakeCommands(), expected);
    }
  });
}

TEST_F(RegistryTest, ClearingAnEntryDropsWindowAndHandleButKeepsTheRest) {
  InManager([&] {
    CVemoCore::SetAppStatus(APP_ID_SETTINGS, APP_STATUS_RUNNING);
    CVemoCore::SetAppMainWnd(APP_ID_SETTINGS, managerWindow_);
    EXPECT_EQ(CVemoCore::GetAppMainWnd(APP_ID_SETTINGS), managerWindow_);
    CVemoCore::SetAppStatus(APP_ID_SETTINGS, APP_STATUS_NONE);
    EXPECT_EQ(CVemoCore::GetAppMainWnd(APP_ID_SETTINGS), nullptr);
    // With status 0 the lookup alone could be hiding a window that is still stored. Only a running
    // entry shows whether the window itself is gone.
    CVemoCore::SetAppStatus(APP_ID_SETTINGS, APP_STATUS_RUNNING);
    EXPECT_EQ(CVemoCore::GetAppMainWnd(APP_ID_SETTINGS), nullptr) << "the window must have been cleared";
  });
}

TEST_F(RegistryTest, WindowWithoutRunningBitIsHiddenButStillReceivesCodes) {
  InManager([&] {
    constexpr int id = APP_ID_AUDIO_PLAYER;
    // The window is stored while the status is still 0 and counts once the status is set, so the
    // two calls may come in this order too.
    CVemoCore::SetAppMainWnd(id, managerWindow_);
    CVemoCore::SetAppStatus(id, APP_STATUS_BUSY);
    EXPECT_EQ(CVemoCore::GetAppMainWnd(id), nullptr);
    // Delivery needs a non-zero status and a window, not bit 0, unlike GetAppMainWnd. The value
    // comes before the code in this call, while a Command holds the code first: 42, 35 arrives as
    // {35, 42}.
    EXPECT_EQ(CVemoCore::SendAppMsg(id, 42, 35), 1);
    EXPECT_EQ(TakeCommands(), (std::vector<Command>{{35, 42}}));
    // The broadcast only reaches entries with bit 0.
    CVemoCore::SendBroadcastMsg(7, 4);
    EXPECT_EQ(TakeCommands(), (std::vector<Command>{{4, 7}})) << "app 0 only, not the busy-only entry";
  });
}

TEST_F(RegistryTest, SendAppMsgNeedsStatusAndWindow) {
  InManager([&] {
    constexpr int id = APP_ID_CHESS;
    // One condition is added at a time: no status, status alone, then status and window. The
    // single command at the end also shows that the two refused sends left nothing in the queue.
    EXPECT_EQ(CVemoCore::SendAppMsg(id, 9, 1), 0) << "not registered";
    CVemoCore::SetAppStatus(id, APP_STATUS_RUNNING);
    EXPECT_EQ(CVemoCore::SendAppMsg(id, 9, 1), 0) << "status without window";
    CVemoCore::SetAppMainWnd(id, managerWindow_);
    EXPECT_EQ(CVemoCore::SendAppMsg(id, 9, 1), 1);
    EXPECT_EQ(TakeCommands(), (std::vector<Command>{{1, 9}}));
  });
}

TEST_F(RegistryTest, IsAppRunningClearsAnEntryWithoutWindow) {
  InManager([&] {
    constexpr int id = APP_ID_TELEPHONE;
    CVemoCore::SetAppStatus(id, APP_STATUS_RUNNING);
    TakeCommands();
    // IsAppRunning is more than a query: an entry with a status but no window is taken for ended
    // and goes from 1 to 0, which posts the exit code like any other end. A program that has set
    // its status must therefore store its window before anyone asks.
    EXPECT_EQ(CVemoCore::IsAppRunning(id), 0) << "status set, window not yet stored";
    EXPECT_EQ(CVemoCore::GetAppStatus(id), APP_STATUS_NONE);
    EXPECT_EQ(TakeCommands(), (std::vector<Command>{{CORE_CMD_APP_EXITED, id}}));

    CVemoCore::SetAppStatus(id, APP_STATUS_RUNNING);
    CVemoCore::SetAppMainWnd(id, managerWindow_);
    EXPECT_EQ(CVemoCore::IsAppRunning(id), 1);
    EXPECT_TRUE(TakeCommands().empty());
  });
}

TEST_F(RegistryTest, IdsOutsideTheTableChangeNothing) {
  InManager([&] {
    // Both edges of the table and values far beyond them: -1 and APP_ID_COUNT are the nearest ids
    // that must be refused.
    for (const int id : {-1, -40, APP_ID_COUNT, APP_ID_COUNT + 1, 1 << 30}) {
      SCOPED_TRACE(id);
      CVemoCore::SetAppStatus(id, APP_STATUS_RUNNING);
      CVemoCore::SetAppMainWnd(id, managerWindow_);
      EXPECT_EQ(CVemoCore::GetAppStatus(id), 0u);
      EXPECT_EQ(CVemoCore::GetAppMainWnd(id), nullptr);
      EXPECT_EQ(CVemoCore::GetAppProcessHandle(id), nullptr);
      EXPECT_EQ(CVemoCore::GetAppProcessID(id), 0u);
      EXPECT_EQ(CVemoCore::IsAppRunning(id), 0);
      EXPECT_EQ(CVemoCore::SendAppMsg(id, 0, 1), 0);
      EXPECT_EQ(CVemoCore::RunApp(id, TestAppPath().c_str(), 1, L"outside 0"), 0);
      CVemoCore::EndApp(id);
    }
    EXPECT_TRUE(TakeCommands().empty());
    // A write through a bad id could land in a neighbour's entry, so the real ones are checked
    // too. The loop starts at 1 because app 0 is Manager, whose own entry is in use.
    for (int id = 1; id < APP_ID_COUNT; ++id) EXPECT_EQ(CVemoCore::GetAppStatus(id), 0u) << id;
  });
}

TEST_F(RegistryTest, TraceConsoleWindowAndTextAreShared) {
  InManager([&] {
    SetTracewinWnd(managerWindow_);
    EXPECT_EQ(GetTracewinWnd(), managerWindow_);
    // Filled with x so that the terminator checked below can only come from the call.
    std::vector<wchar_t> text(CORE_TRACE_CHARS, L'x');
    GetTracewinInfo(text.data());
    EXPECT_EQ(text[0], L'\0') << "nothing writes the trace text";
    Tracewin(L"CORE", L"%s %d", L"ignored", 1);
  });
}

// Writers add behind each other until the console takes the whole text; a text with no room left
// waits for the console and is refused when it never comes.
TEST_F(RegistryTest, TraceTextGathersWritersUntilTakenOnce) {
  InManager([&] {
    std::vector<wchar_t> text(CORE_TRACE_CHARS, L'x');
    EXPECT_EQ(AppendTracewinInfo(L"one\r\n"), 1);
    EXPECT_EQ(AppendTracewinInfo(L"two\r\n"), 1);
    EXPECT_EQ(AppendTracewinInfo(nullptr), 0);
    GetTracewinInfo(text.data());
    EXPECT_EQ(std::wstring(text.data()), L"one\r\ntwo\r\n");
    GetTracewinInfo(text.data());
    EXPECT_EQ(std::wstring(text.data()), L"") << "a second announcement finds nothing again";

    // CORE_TRACE_CHARS - 3 characters and the two of "bc" make CORE_TRACE_CHARS - 1, which leaves
    // just the terminator's place. The next single character has no room.
    const std::wstring most(CORE_TRACE_CHARS - 3, L'a');
    EXPECT_EQ(AppendTracewinInfo(most.c_str()), 1);
    EXPECT_EQ(AppendTracewinInfo(L"bc"), 1);  // the last place before the terminator
    // Nobody takes the text during this wait, since the only reader is this same thread. The
    // append has to give up by itself, after a second at the earliest, and leave the gathered text
    // as it was.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(AppendTracewinInfo(L"d"), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1)) << "no wait for the console";
    GetTracewinInfo(text.data());
    EXPECT_EQ(std::wstring(text.data()), most + L"bc");

    // Too long for the whole buffer: cut to it once the buffer is empty.
    EXPECT_EQ(AppendTracewinInfo(std::wstring(CORE_TRACE_CHARS + 10, L'z').c_str()), 1);
    GetTracewinInfo(text.data());
    // The cut still counts as success: of CORE_TRACE_CHARS + 10 characters the last 11 are
    // dropped, and the terminator keeps its place.
    EXPECT_EQ(std::wstring(text.data()), std::wstring(CORE_TRACE_CHARS - 1, L'z'));
  });
}

}  // namespace
}  // namespace vemo::core::test
