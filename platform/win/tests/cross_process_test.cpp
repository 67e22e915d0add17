// Windows and messages between processes of one session.
#include <atomic>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <win/headless.h>
#include <win/win.h>

#include "test_support.h"

namespace vemo::win::testing {
namespace {

constexpr UINT kAdd = WM_USER + 1;             // returns wParam + lParam
constexpr UINT kAskBack = WM_USER + 2;         // sends kAdd to the window in wParam and returns its result + 1
constexpr UINT kRecord = WM_USER + 3;          // posted: (sender, sequence)
constexpr UINT kSleepAndAnswer = WM_USER + 4;  // sleeps lParam ms, returns 7
constexpr UINT kDie = WM_USER + 5;             // the process ends without answering
constexpr UINT kShownOnDisplay = WM_USER + 6;  // 1 when this process's display shows the window

// Plain globals, so each process has its own copy after a fork. What a window procedure records in
// the peer can't be seen by the parent, which is why a receiving peer checks its records itself.
HWND g_window = nullptr;
std::vector<std::pair<WPARAM, LPARAM>> g_records;
std::vector<std::byte> g_copied;
ULONG_PTR g_copy_tag = 0;

// Window procedure shared by both sides of these tests. Its answers are computed from the
// arguments, so a correct result shows that the values crossed over and the reply came back to the
// right send.
LRESULT CALLBACK_Peer(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case kAdd: return static_cast<LRESULT>(wparam) + lparam;
    // A nested send, made while the outer sender is still waiting. The window in wparam returns 40
    // + 1 = 41 and this adds 1, so the outer sender expects 42. It gets that only if it handles
    // kAdd during its own wait.
    case kAskBack: return SendMessage(reinterpret_cast<HWND>(wparam), kAdd, 40, 1) + 1;
    case kRecord: g_records.emplace_back(wparam, lparam); return 0;
    case kShownOnDisplay: {
      HeadlessBackend::TopLevel top;
      // Asks the display of the process that runs this handler. The answer is 0 without a headless
      // display, when the display doesn't know the window, or when it knows it as hidden.
      return CurrentHeadless() && CurrentHeadless()->Describe(hwnd, &top) && top.visible ? 1 : 0;
    }
    // Skips exit handlers and destructors, so no reply leaves and the window is not destroyed
    // first.
    case kDie: ::_exit(0);
    case kSleepAndAnswer: std::this_thread::sleep_for(std::chrono::milliseconds(lparam)); return 7;
    case WM_COPYDATA: {
      const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
      g_copy_tag = copy->dwData;
      const auto* bytes = static_cast<const std::byte*>(copy->lpData);
      // Copied here because the data behind lpData is valid only while WM_COPYDATA is being
      // handled.
      g_copied.assign(bytes, bytes + copy->cbData);
      // Size plus one, so that the sender can tell this handler's answer from a plain TRUE or a
      // bare byte count: 5000 bytes give 5001.
      return static_cast<LRESULT>(copy->cbData) + 1;
    }
    // The 3 becomes the result of RunLoop, which lets a peer check that its loop ended through the
    // destruction of this window.
    case WM_DESTROY: PostQuitMessage(3); return 0;
    default: return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

// Creates the window on the calling thread, which then has to run the message loop for it.
// g_window keeps the latest window made in this process. Without WS_VISIBLE the window starts
// hidden, which the display test relies on.
HWND MakeWindow(const wchar_t* cls, const wchar_t* title) {
  WNDCLASS wc;
  wc.lpfnWndProc = CALLBACK_Peer;
  wc.lpszClassName = cls;
  RegisterClass(&wc);
  g_window = CreateWindowEx(0, cls, title, WS_POPUP, 0, 0, 800, 480, nullptr, nullptr, nullptr, nullptr);
  return g_window;
}

class CrossProcess : public SessionTest {};

TEST_F(CrossProcess, WindowIsVisibleByHandleNameAndOwnerInAnotherProcess) {
  InChild([] {
    Channel handle;
    const pid_t peer = Fork([&] {
      // The handle is sent after the window exists, so the other side can look it up as soon as
      // Get returns.
      handle.Put(Number(MakeWindow(L"PeerClass", L"Alpha")));
      EXPECT_EQ(RunLoop(), 3);
    });
    const HWND window = Handle(handle.Get());
    ASSERT_NE(window, nullptr);
    // WireHeader carries hwnd in 32 bits; a larger handle would be cut short on its way to another
    // process.
    EXPECT_LE(Number(window), 0xFFFFFFFFu) << "handles are 32-bit numbers";
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(FindWindow(L"PeerClass", nullptr), window);
    EXPECT_EQ(FindWindow(nullptr, L"alpha"), window) << "titles compare without regard to case";
    EXPECT_EQ(FindWindow(L"PeerClass", L"Alpha"), window);
    EXPECT_EQ(FindWindow(L"OtherClass", nullptr), nullptr);
    EXPECT_EQ(FindWindow(L"PeerClass", L"Beta"), nullptr);
    DWORD pid = 0;
    EXPECT_NE(GetWindowThreadProcessId(window, &pid), 0u);
    EXPECT_EQ(pid, static_cast<DWORD>(peer));
    wchar_t text[32];
    // Lengths leave out the terminating null: 9 for "PeerClass", and 4 for "Beta" below.
    EXPECT_EQ(GetClassName(window, text, 32), 9);
    EXPECT_STREQ(text, L"PeerClass");
    EXPECT_TRUE(SetWindowText(window, L"Beta"));
    EXPECT_EQ(GetWindowText(window, text, 32), 4);
    EXPECT_STREQ(text, L"Beta");
    EXPECT_EQ(SendMessage(window, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, L"Beta");
    EXPECT_EQ(SendMessage(window, kAdd, 20, 22), 42);
    // Pointers do not cross: a posted WM_SETTEXT or a sent WM_GETTEXT-like message with a foreign
    // address is refused by the receiver instead of being followed.
    EXPECT_TRUE(PostMessage(window, WM_SETTEXT, 0, 0x1234));
    EXPECT_EQ(SendMessage(window, WM_NCCREATE, 0, 0x1234), 0);
    EXPECT_EQ(SendMessage(window, kAdd, 1, 2), 3) << "the peer is still there";
    // Still four characters, as in "Beta": the refused WM_SETTEXT left the title alone. The kAdd
    // before this shows that the peer survived both bad addresses.
    EXPECT_EQ(GetWindowText(window, text, 32), 4);
    EXPECT_TRUE(PostMessage(window, WM_CLOSE, 0, 0));
    // Joining first makes sure the peer has ended, so the checks below see a handle whose window
    // is gone: posts fail and sends return 0.
    EXPECT_EQ(Join(peer), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(PostMessage(window, kAdd, 0, 0));
    EXPECT_EQ(SendMessage(window, kAdd, 1, 1), 0);
  });
}

TEST_F(CrossProcess, WindowOfAProcessThatDiedDoesNotExist) {
  InChild([] {
    Channel handle;
    // Keep the registry alive in this process: it lasts only while some process has it open.
    RegisterWindowMessage(L"keep");
    const pid_t peer = Fork([&] {
      handle.Put(Number(MakeWindow(L"Doomed", L"Doomed")));
      ::_exit(0);  // without destroying anything
    });
    const HWND window = Handle(handle.Get());
    // The peer must have ended before the look-ups, or its window could still count as alive.
    ASSERT_EQ(Join(peer), 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(FindWindow(L"Doomed", nullptr), nullptr);
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), 0u);
    // Its slot is reused with a new handle.
    const HWND mine = MakeWindow(L"Mine", L"Mine");
    // A process that still holds the old handle must not reach the new window through it, even
    // when both used the same slot.
    EXPECT_NE(mine, window);
    EXPECT_TRUE(IsWindow(mine));
  });
}

TEST_F(CrossProcess, PostsKeepTheirOrderPerSenderThread) {
  constexpr int kPerSender = 3000;
  InChild([] {
    Channel handle;
    const pid_t receiver = Fork([&] {
      handle.Put(Number(MakeWindow(L"Sink", L"Sink")));
      MSG msg;
      while (g_records.size() < 2 * kPerSender && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
      // Starting at -1 lets sequence 0 pass as last + 1. A gap, a repeat or a swap within one
      // sender fails the check, while the two senders may interleave in any way.
      std::vector<LPARAM> last(2, -1);
      for (const auto& [sender, sequence] : g_records) {
        ASSERT_LT(sender, 2u);
        EXPECT_EQ(sequence, last[sender] + 1) << "sender " << sender;
        last[sender] = sequence;
      }
      EXPECT_EQ(last[0], kPerSender - 1);
      EXPECT_EQ(last[1], kPerSender - 1);
    });
    const HWND sink = Handle(handle.Get());
    // Atomic because both sending threads count into it.
    std::atomic<int> failures{0};
    auto send = [&](WPARAM sender) {
      for (int i = 0; i < kPerSender; ++i) {
        if (!PostMessage(sink, kRecord, sender, i)) ++failures;
      }
    };
    std::thread first(send, 0);
    std::thread second(send, 1);
    first.join();
    second.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Join(receiver), 0);
  });
}

TEST_F(CrossProcess, PostsWaitingForABusyReceiverAreHandedOverWhenTheSenderExits) {
  constexpr int kCount = 5000;
  InChild([] {
    Channel handle;
    Channel go;
    const pid_t receiver = Fork([&] {
      handle.Put(Number(MakeWindow(L"Busy", L"Busy")));
      go.Get();                               // stays away from its queue until the sender has gone
      SetTimer(g_window, 1, 10000, nullptr);  // gives up instead of waiting forever
      MSG msg;
      while (g_records.size() < kCount && GetMessage(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) {
        DispatchMessage(&msg);
      }
      ASSERT_EQ(g_records.size(), static_cast<std::size_t>(kCount));
      for (int i = 0; i < kCount; ++i) ASSERT_EQ(g_records[i].second, i);
    });
    const HWND busy = Handle(handle.Get());
    const pid_t sender = ::fork();
    if (sender == 0) {
      // The results are ignored here; the receiver proves success by finding all 5000 records in
      // order.
      for (int i = 0; i < kCount; ++i) PostMessage(busy, kRecord, 0, i);
      std::exit(0);  // an ordinary exit right after the last post
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Has to come before Join(sender): a sender that is still waiting for room can finish only
    // once the receiver starts to read.
    go.Put(1);
    EXPECT_EQ(Join(sender), 0);
    EXPECT_EQ(Join(receiver), 0);
  });
}

// Takes messages until `done` says so or ten seconds pass.
void RunUntil(const std::function<bool()>& done) {
  // Needs g_window to belong to the calling thread. A timeout is not reported, as the WM_TIMER
  // just ends the loop, so callers must check afterwards what arrived.
  SetTimer(g_window, 1, 10000, nullptr);
  MSG msg;
  while (!done() && GetMessage(&msg, nullptr, 0, 0) && msg.message != WM_TIMER) DispatchMessage(&msg);
  KillTimer(g_window, 1);
}

TEST_F(CrossProcess, EveryPostThatSucceededArrivesHoweverTheSenderEnds) {
  constexpr int kCount = 200;
  struct Ending {
    const char* what;
    void (*end)();
  };
  // From the gentlest ending to the harshest: exit runs handlers and static destructors, _exit
  // skips them, and SIGKILL can't be caught. A post that returned true must therefore not depend
  // on any cleanup in the sender.
  const Ending endings[] = {
      {"exit", [] { std::exit(0); }},
      {"_exit", [] { ::_exit(0); }},
      {"killed", [] { ::raise(SIGKILL); }},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.what);
    InChild([&] {
      Channel handle;
      Channel posted;
      // Forked before this process has a queue, so that the sender inherits none: its exit is an
      // ordinary one with nothing of the parent left over.
      const pid_t sender = ::fork();
      if (sender == 0) {
        const HWND sink = Handle(handle.Get());
        int ok = 0;
        for (int i = 0; i < kCount; ++i) ok += PostMessage(sink, kRecord, 0, i) ? 1 : 0;
        // Reported before the ending, since a killed process gets no later chance.
        posted.Put(static_cast<std::uint64_t>(ok));
        ending.end();
      }
      handle.Put(Number(MakeWindow(L"Sink", L"Sink")));
      // Away from the queue for a moment, so that it fills and the sender has to wait for room.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      RunUntil([&] { return g_records.size() >= static_cast<std::size_t>(kCount); });
      // Read after the loop, because the sender may need this thread to empty the queue before it
      // can finish posting and report.
      EXPECT_EQ(posted.Get(), static_cast<std::uint64_t>(kCount)) << "a post failed although the queue was read";
      // The status is not checked, since death by SIGKILL is not a normal exit.
      Join(sender);
      ASSERT_EQ(g_records.size(), static_cast<std::size_t>(kCount));
      for (int i = 0; i < kCount; ++i) ASSERT_EQ(g_records[i].second, i);
    });
  }
}

// How many datagrams a socket keeps for its reader.
int DatagramQueueLength() {
  std::ifstream file("/proc/sys/net/unix/max_dgram_qlen");
  // Kept when the file can't be opened, because the failed read then leaves the variable
  // unchanged.
  int length = 10;
  file >> length;
  return length;
}

TEST_F(CrossProcess, PostsToAQueueNobodyReadsFailVisiblyAndFailedOnesNeverArrive) {
  // With a limit of 10, for example, 30 posts are tried.
  const int count = DatagramQueueLength() + 20;  // more than the socket takes while nobody reads
  InChild([&] {
    // Made before the fork, so this process owns the queue and leaves it unread while it blocks in
    // posted.Get.
    const HWND sink = MakeWindow(L"Sink", L"Sink");
    Channel posted;
    Channel was_read;
    const pid_t sender = Fork([&] {
      int succeeded = 0;
      for (int i = 0; i < count; ++i) {
        if (!PostMessage(sink, kRecord, 0, i)) continue;
        // Equal only while no earlier post has failed. If 0 to 10 succeed, 11 fails and 12 goes
        // through, succeeded is 11 but i is 12.
        EXPECT_EQ(succeeded, i) << "a post went through after an earlier one failed";
        ++succeeded;
      }
      posted.Put(static_cast<std::uint64_t>(succeeded));
      // Once there is room again a post goes through, and nothing that failed comes before it.
      ASSERT_EQ(was_read.Get(), 1u);
      EXPECT_TRUE(PostMessage(sink, kRecord, 1, 0));
    });
    const int succeeded = static_cast<int>(posted.Get());
    EXPECT_LT(succeeded, count) << "every post claimed success while nobody read";
    // Takes in what was accepted, which makes room before the sender is told to post again.
    RunUntil([&] { return g_records.size() >= static_cast<std::size_t>(succeeded); });
    was_read.Put(1);
    // The record from sender 1 is posted last, so anything that was wrongly left waiting would
    // arrive ahead of it and show in the comparison below.
    RunUntil([] { return !g_records.empty() && g_records.back().first == 1; });
    EXPECT_EQ(Join(sender), 0);
    std::vector<std::pair<WPARAM, LPARAM>> expected;
    for (int i = 0; i < succeeded; ++i) expected.emplace_back(0, i);
    expected.emplace_back(1, 0);
    EXPECT_EQ(g_records, expected);
  });
}

TEST_F(CrossProcess, TwoProcessesSendingToEachOtherAtOnceDoNotDeadlock) {
  constexpr int kRounds = 200;
  InChild([] {
    Channel to_parent;
    Channel to_child;
    const HWND mine = MakeWindow(L"Left", L"Left");
    const pid_t peer = Fork([&] {
      const HWND theirs = MakeWindow(L"Right", L"Right");
      to_parent.Put(Number(theirs));
      const HWND left = Handle(to_child.Get());
      for (int i = 0; i < kRounds; ++i) {
        // The handler on the other side sends back to us while we wait.
        ASSERT_EQ(SendMessage(left, kAskBack, Number(theirs), 0), 42);
        ASSERT_EQ(SendMessage(left, kAdd, i, 1), i + 1);
      }
      // Tells the parent that this side has finished its rounds. The parent may be done earlier
      // and must keep handling messages until then, or the sends above would go unanswered.
      PostMessage(left, kRecord, 9, 9);
      RunLoop();
    });
    const HWND right = Handle(to_parent.Get());
    to_child.Put(Number(mine));
    for (int i = 0; i < kRounds; ++i) {
      // Runs against the peer's own loop, so both sides can be waiting for an answer at once while
      // each has to serve the other's kAskBack and the kAdd nested in it.
      ASSERT_EQ(SendMessage(right, kAskBack, Number(mine), 0), 42);
    }
    MSG msg;
    while (g_records.empty() && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
    PostMessage(right, WM_CLOSE, 0, 0);
    EXPECT_EQ(Join(peer), 0);
  });
}

TEST_F(CrossProcess, CopyDataCarriesItsBytesAndCannotBePosted) {
  InChild([] {
    Channel handle;
    Channel done;
    const pid_t peer = Fork([&] {
      MakeWindow(L"CopyTarget", L"CopyTarget");
      handle.Put(Number(g_window));
      MSG msg;
      while (g_copied.empty() && GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
      ASSERT_EQ(g_copied.size(), 5000u);
      // The pattern wraps at 256, so byte 37 is 259 - 256 = 3. Lost, shifted or overwritten bytes
      // break it.
      for (std::size_t i = 0; i < g_copied.size(); ++i) ASSERT_EQ(g_copied[i], std::byte(i * 7));
      EXPECT_EQ(g_copy_tag, 0x1234u);
      done.Put(1);
    });
    const HWND target = Handle(handle.Get());
    std::vector<std::byte> data(5000);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::byte(i * 7);
    COPYDATASTRUCT copy;
    copy.dwData = 0x1234;
    copy.cbData = static_cast<DWORD>(data.size());
    copy.lpData = data.data();
    // Refused because a post returns before the receiver has handled it, when the sender's buffer
    // may already be gone.
    EXPECT_FALSE(PostMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)));
    EXPECT_EQ(SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 5001);
    // GetMessage handles sent messages without returning, so the loop would not test g_copied
    // again until something is posted.
    PostMessage(target, WM_NULL, 0, 0);  // lets the peer's loop look at what it got
    EXPECT_EQ(done.Get(), 1u);
    EXPECT_EQ(Join(peer), 0);
  });
}

TEST_F(CrossProcess, RegisteredMessagesHaveOneNumberPerNameInEveryProcess) {
  InChild([] {
    Channel numbers;
    // Registered before the fork, so the peer's new names have an existing number they must not
    // collide with.
    const UINT earlier = RegisterWindowMessage(L"SomethingEarlier");
    const pid_t peer = Fork([&] {
      numbers.Put(RegisterWindowMessage(L"WM_CMD_DOCALL"));
      numbers.Put(RegisterWindowMessage(L"WM_REQ_GETSTATE_LINE"));
    });
    const UINT first = static_cast<UINT>(numbers.Get());
    const UINT second = static_cast<UINT>(numbers.Get());
    // The peer has ended before its names are looked up again, so the numbers must outlast the
    // process that registered them.
    EXPECT_EQ(Join(peer), 0);
    // Registered messages use the range 0xC000 to 0xFFFF, clear of WM_USER and WM_APP numbers.
    EXPECT_GE(first, 0xC000u);
    EXPECT_LE(first, 0xFFFFu);
    EXPECT_NE(first, second);
    EXPECT_NE(first, earlier);
    EXPECT_EQ(RegisterWindowMessage(L"SomethingEarlier"), earlier);
    EXPECT_EQ(RegisterWindowMessage(L"WM_CMD_DOCALL"), first);
    EXPECT_EQ(RegisterWindowMessage(L"wm_cmd_docall"), first);
    EXPECT_EQ(RegisterWindowMessage(L"WM_REQ_GETSTATE_LINE"), second);
    EXPECT_EQ(RegisterWindowMessage(L""), 0u);
  });
}

TEST_F(CrossProcess, SendTimeoutGivesUpAndTheLateAnswerIsDropped) {
  InChild([] {
    Channel handle;
    const pid_t peer = Fork([&] {
      handle.Put(Number(MakeWindow(L"Slow", L"Slow")));
      RunLoop();
    });
    const HWND slow = Handle(handle.Get());
    // A marker that neither handler returns, to show that a timed-out send leaves the result
    // untouched.
    DWORD_PTR result = 99;
    EXPECT_FALSE(SendMessageTimeout(slow, kSleepAndAnswer, 0, 400, SMTO_NORMAL, 50, &result));
    EXPECT_EQ(result, 99u);
    // The peer is still asleep here, for about 350 of its 400 ms. Its late 7 comes before the 5
    // for this send, so replies have to be matched to their send and not taken in order of
    // arrival.
    EXPECT_TRUE(SendMessageTimeout(slow, kAdd, 2, 3, SMTO_NORMAL, 5000, &result));
    EXPECT_EQ(result, 5u) << "the answer to the abandoned send must not be taken for this one";
    PostMessage(slow, WM_CLOSE, 0, 0);
    EXPECT_EQ(Join(peer), 0);
  });
}

TEST_F(CrossProcess, SenderIsReleasedWhenTheReceiverDiesBeforeAnswering) {
  InChild([] {
    Channel handle;
    // Holds the registry open here, so that it outlives the peer and the last check has something
    // to look in.
    RegisterWindowMessage(L"keep");
    const pid_t peer = Fork([&] {
      handle.Put(Number(MakeWindow(L"Dying", L"Dying")));
      RunLoop();
    });
    const HWND dying = Handle(handle.Get());
    // The peer exits inside the handler, so no reply can come; the send has to notice the death
    // and return 0.
    EXPECT_EQ(SendMessage(dying, kDie, 0, 0), 0);
    EXPECT_EQ(Join(peer), 0);
    EXPECT_FALSE(IsWindow(dying));
  });
}

TEST_F(CrossProcess, ShowingAnotherProcessWindowReachesItsDisplay) {
  InChild([] {
    Channel handle;
    const pid_t peer = Fork([&] {
      handle.Put(Number(MakeWindow(L"Shown", L"Shown")));
      RunLoop();
    });
    const HWND shown = Handle(handle.Get());
    EXPECT_EQ(SendMessage(shown, kShownOnDisplay, 0, 0), 0);
    // ShowWindow returns the earlier visibility, hence false on this first show and true on the
    // hide below.
    EXPECT_FALSE(ShowWindow(shown, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_EQ(GetForegroundWindow(), shown);
    // Answered by the peer from its own display, so it holds only if the change made here has
    // reached that process.
    EXPECT_EQ(SendMessage(shown, kShownOnDisplay, 0, 0), 1);
    EXPECT_TRUE(ShowWindow(shown, SW_HIDE));
    EXPECT_EQ(SendMessage(shown, kShownOnDisplay, 0, 0), 0);
    PostMessage(shown, WM_CLOSE, 0, 0);
    EXPECT_EQ(Join(peer), 0);
  });
}

TEST_F(CrossProcess, PostThreadMessageReachesAThreadOfAnotherProcess) {
  InChild([] {
    Channel thread_id;
    const pid_t peer = Fork([&] {
      MSG msg;
      PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
      thread_id.Put(GetCurrentThreadId());
      ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
      // A thread message has no window, so DispatchMessage would not bring it to a window
      // procedure; the fields are checked straight from GetMessage.
      EXPECT_EQ(msg.hwnd, nullptr);
      EXPECT_EQ(msg.message, kRecord);
      EXPECT_EQ(msg.wParam, 5u);
    });
    EXPECT_TRUE(PostThreadMessage(static_cast<DWORD>(thread_id.Get()), kRecord, 5, 6));
    EXPECT_EQ(Join(peer), 0);
  });
}

}  // namespace
}  // namespace vemo::win::testing
