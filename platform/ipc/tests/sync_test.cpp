/*
 * Tests events, semaphores, waits on one or several handles, critical sections and the last error
 * code within one process. Many waits have a time-out of 0 and serve to read a state, but a
 * successful one also takes an auto-reset event or one semaphore count, so the order of the checks
 * matters. Where a second thread takes part, short sleeps let it or the main thread block first,
 * and the longer time-outs are only upper limits.
 */
#include <ipc/sync.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Closes its handle at the end of the scope. It cannot be copied, as two owners would close the
// same handle twice; a null handle from a failed create is skipped.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (h_) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

TEST(Event, AutoResetWakesOneWaitAndManualResetStaysSet) {
  Handle autoEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  Handle manualEvent(CreateEventW(nullptr, TRUE, TRUE, nullptr));
  ASSERT_NE(autoEvent.get(), nullptr);
  ASSERT_NE(manualEvent.get(), nullptr);

  EXPECT_EQ(WaitForSingleObject(autoEvent.get(), 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(autoEvent.get()));
  ASSERT_TRUE(SetEvent(autoEvent.get()));  // setting a set event changes nothing
  EXPECT_EQ(WaitForSingleObject(autoEvent.get(), 0), WAIT_OBJECT_0);
  // Both sets together gave one signal, which the wait above has taken.
  EXPECT_EQ(WaitForSingleObject(autoEvent.get(), 0), WAIT_TIMEOUT);

  EXPECT_EQ(WaitForSingleObject(manualEvent.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manualEvent.get(), 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(manualEvent.get()));
  EXPECT_EQ(WaitForSingleObject(manualEvent.get(), 0), WAIT_TIMEOUT);
  EXPECT_GE(HandlePollFd(manualEvent.get()), 0);
}

TEST(Event, AWaitEndsWhenAnotherThreadSetsTheEvent) {
  Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  std::thread setter([&] {
    std::this_thread::sleep_for(milliseconds(50));
    SetEvent(event.get());
  });
  EXPECT_EQ(WaitForSingleObject(event.get(), 20'000), WAIT_OBJECT_0);
  setter.join();
}

TEST(Event, OneSetReleasesExactlyOneOfManyWaitingThreads) {
  Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  std::atomic<int> woken{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&] {
      // Longer than the 100 ms before the event is set, so all waiters are still there for it. The
      // three that lose end by this time-out, which lets the joins below return.
      if (WaitForSingleObject(event.get(), 1500) == WAIT_OBJECT_0) ++woken;
    });
  }
  std::this_thread::sleep_for(milliseconds(100));
  SetEvent(event.get());
  for (auto& waiter : waiters) waiter.join();
  EXPECT_EQ(woken.load(), 1);
}

TEST(Wait, TimeOutIsHonoured) {
  Handle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const auto start = steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(event.get(), 100), WAIT_TIMEOUT);
  // One millisecond of slack allows for rounding. Only the lower bound is checked, as a busy
  // machine may return late.
  EXPECT_GE(steady_clock::now() - start, milliseconds(99));
}

TEST(Wait, MultipleObjectsGiveTheFirstSignalledIndex) {
  Handle a(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  Handle b(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  Handle c(CreateSemaphoreW(nullptr, 0, 5, nullptr));
  const HANDLE handles[] = {a.get(), b.get(), c.get()};

  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 10), WAIT_TIMEOUT);
  // The semaphore at index 2 is signalled before the event at index 1, yet the event is reported
  // first: position in the array decides, not time. Each wait takes just the object it reports, so
  // the results are 1, then 2, then a time-out.
  ReleaseSemaphore(c.get(), 1, nullptr);
  SetEvent(b.get());
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_OBJECT_0 + 2);
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 0), WAIT_TIMEOUT);

  // Waiting for all takes nothing until everything is signalled.
  SetEvent(a.get());
  // A count of 2 leaves the semaphore out: only a and b are waited for, and b is not set.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 20), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(a.get(), 0), WAIT_OBJECT_0);  // still set after the failed wait
  SetEvent(a.get());
  SetEvent(b.get());
  // Waiting for all returns WAIT_OBJECT_0 and takes both events together, so the next wait for
  // either of them times out.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_TIMEOUT);
}

TEST(Wait, BadArgumentsFail) {
  Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  const HANDLE closed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  CloseHandle(closed);
  const HANDLE mixed[] = {event.get(), closed};
  // One closed handle fails the whole wait, even though the other is valid.
  EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(WaitForMultipleObjects(0, mixed, FALSE, 0), WAIT_FAILED);
  // The array holds just two handles, so the count has to be refused before the array is read.
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, mixed, FALSE, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(nullptr));
  // A value that was never handed out as a handle has to be looked up and turned down, not used as
  // a pointer.
  EXPECT_FALSE(SetEvent(reinterpret_cast<HANDLE>(0x1234)));
}

TEST(Wait, ExtraDescriptorsEndTheWaitAfterHandles) {
  Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const HANDLE handles[] = {event.get()};
  EXPECT_EQ(vemo::WaitForHandlesOrFds(1, handles, FALSE, pipeFds, 1, 0), WAIT_TIMEOUT);
  ASSERT_EQ(write(pipeFds[1], "m", 1), 1);
  // Descriptors are numbered after the handles: with one handle, the first descriptor gives index
  // 1 + 0.
  EXPECT_EQ(vemo::WaitForHandlesOrFds(1, handles, FALSE, pipeFds, 1, 1000), WAIT_OBJECT_0 + 1);
  SetEvent(event.get());
  // The byte in the pipe is still unread, so both are ready and the handle wins.
  EXPECT_EQ(vemo::WaitForHandlesOrFds(1, handles, FALSE, pipeFds, 1, 1000), WAIT_OBJECT_0);
  close(pipeFds[0]);
  close(pipeFds[1]);
  // A closed descriptor fails the wait; it is not passed over in favour of the handles.
  EXPECT_EQ(vemo::WaitForHandlesOrFds(1, handles, FALSE, pipeFds, 1, 1000), WAIT_FAILED);
}

TEST(Wait, ClosingAHandleWhileAnotherThreadWaitsOnItIsSafe) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<DWORD> result{0};
  // The 300 ms outlast the sleep below, so the close falls in the middle of the wait.
  std::thread waiter([&] { result = WaitForSingleObject(event, 300); });
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_TRUE(CloseHandle(event));
  waiter.join();
  // The waiter kept the object alive and ran into its time-out; the handle is gone now.
  EXPECT_EQ(result.load(), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
  EXPECT_FALSE(HandleTryAcquire(event));
  EXPECT_EQ(HandlePollFd(event), -1);
}

TEST(Semaphore, CountsAndRefusesToExceedItsMaximum) {
  // Starts at 2 of at most 3, so two waits succeed and the third finds the count at 0.
  Handle semaphore(CreateSemaphoreW(nullptr, 2, 3, nullptr));
  ASSERT_NE(semaphore.get(), nullptr);
  EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_TIMEOUT);
  LONG previous = -1;
  // Goes from 0 to the maximum of 3; previous receives the count from before the release.
  ASSERT_TRUE(ReleaseSemaphore(semaphore.get(), 3, &previous));
  EXPECT_EQ(previous, 0);
  // A fourth count would exceed the maximum. Releasing zero is refused as well, and so is creating
  // a semaphore that starts above its maximum.
  EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 1, &previous));
  EXPECT_EQ(GetLastError(), ERROR_TOO_MANY_POSTS);
  EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 0, nullptr));
  EXPECT_EQ(CreateSemaphoreW(nullptr, 4, 3, nullptr), nullptr);
  EXPECT_FALSE(ResetEvent(semaphore.get()));  // not an event
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  std::atomic<bool> entered{false};
  // The attempt must come from another thread, since the owner may enter again. Trying rather than
  // entering keeps the join below from blocking for ever.
  std::thread other([&] {
    entered = TryEnterCriticalSection(&section) != FALSE;
    if (entered) LeaveCriticalSection(&section);
  });
  other.join();
  EXPECT_FALSE(entered.load());
  // Entered twice, so it must be left twice; after one leave the next thread would still be locked
  // out.
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread after([&] {
    vemo::CriticalSectionLock lock(section);
    entered = true;
  });
  after.join();
  EXPECT_TRUE(entered.load());
  DeleteCriticalSection(&section);
}

TEST(LastError, IsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  std::thread other([] {
    // A new thread starts with no error, not with the code set by the one that started it. The
    // code it sets itself does not reach the main thread either.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    SetLastError(ERROR_TIMEOUT);
  });
  other.join();
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
