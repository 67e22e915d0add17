/*
 * Runs small CVemoThread subclasses through starting, ending, restarting, ending from inside and
 * copying. Exit codes show how far each ThreadProc got, and EndThread joins before they are read.
 */
#include <util/vemothread.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Loops until asked to end, counting its rounds.
class Counter : public CVemoThread {
 public:
  // Each subclass ends its thread in its own destructor: by the time the base destructor runs, the
  // derived ThreadProc and members such as rounds are already gone.
  ~Counter() override { EndThread(); }
  unsigned long ThreadProc() override {
    while (!WaitForEnd(5)) ++rounds;
    Exit();
    return 7;
  }
  std::atomic<int> rounds{0};
};

class EndsByItself : public CVemoThread {
 public:
  ~EndsByItself() override { EndThread(); }
  unsigned long ThreadProc() override {
    EndThread();  // from inside: only asks
    const int asked = WaitForEnd(0);
    Exit();
    return asked ? 1 : 0;
  }
};

TEST(VemoThread, RunsUntilAskedToEndAndIsJoined) {
  Counter counter;
  EXPECT_EQ(counter.StartThread(), 1);
  EXPECT_EQ(counter.StartThread(), 0) << "already running";
  while (counter.rounds < 3) std::this_thread::yield();
  EXPECT_TRUE(counter.IsRunning());
  counter.EndThread();
  EXPECT_FALSE(counter.IsRunning());
  EXPECT_EQ(counter.GetExitCode(), 7u);

  // Once ended it can run again.
  EXPECT_EQ(counter.StartThread(), 1);
  // The request may come before the new thread's first wait. It is not lost, because StartThread
  // clears the flag before it creates the thread, so the code is 7 again.
  counter.EndThread();
  EXPECT_EQ(counter.GetExitCode(), 7u);
}

TEST(VemoThread, WaitForEndTimesOutWhileNotAsked) {
  Counter idle;
  EXPECT_EQ(idle.WaitForEnd(1), 0);
  idle.EndThread();  // never started: nothing to join
  EXPECT_EQ(idle.WaitForEnd(1), 1);
}

TEST(VemoThread, EndThreadFromInsideDoesNotDeadlock) {
  EndsByItself thread;
  ASSERT_EQ(thread.StartThread(), 1);
  thread.EndThread();
  // The code 1 shows that the thread saw its own request; the outer EndThread then joined it.
  EXPECT_EQ(thread.GetExitCode(), 1u);
}

class Waiter : public CVemoThread {
 public:
  ~Waiter() override { EndThread(); }
  unsigned long ThreadProc() override {
    WaitForEnd(60000);
    Exit();
    return 0;
  }
};

TEST(VemoThread, CopiesAreIdle) {
  Waiter running;
  ASSERT_EQ(running.StartThread(), 1);
  // The copy takes over neither the running thread nor an end request; the thread stays with the
  // original.
  Waiter copy(running);
  EXPECT_FALSE(copy.IsRunning());
  EXPECT_EQ(copy.WaitForEnd(0), 0);
  running.EndThread();
}

}  // namespace
