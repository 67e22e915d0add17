// A worker-thread base class: derive, put the work in ThreadProc, start and end it from the owner.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

class CVemoThread {
 public:
  CVemoThread() = default;
  // A copy is a new, idle thread object: threads are never shared between objects.
  CVemoThread(const CVemoThread&) {}
  CVemoThread& operator=(const CVemoThread&) { return *this; }
  // Ends and joins a thread that still runs. A derived class whose ThreadProc uses its own members
  // must call EndThread in its own destructor, before those members go.
  virtual ~CVemoThread();

  // The thread body. It should call WaitForEnd regularly and return soon once that gives non-zero,
  // making Exit its last call.
  virtual unsigned long ThreadProc() = 0;

  // Runs ThreadProc on a new thread. Returns 0 when a thread of this object still runs or the thread
  // cannot be made, else non-zero. A thread that has finished is joined first, so an object can be
  // started again after it ended.
  int StartThread();
  // Asks the thread to end and waits until it has. From inside ThreadProc it only asks.
  void EndThread();
  // Waits up to `ms` milliseconds for the end to be asked: non-zero once it was, else 0.
  int WaitForEnd(unsigned long ms);
  // Non-zero while a started thread has not yet left ThreadProc.
  int IsRunning() const;
  // The value ThreadProc returned the last time it ran (0 before).
  unsigned long GetExitCode() const;

 protected:
  // The last call of ThreadProc: records that the work is done.
  void Exit();

 private:
  void Run();

  mutable std::mutex lock_;
  std::condition_variable endAsked_;
  std::thread thread_;
  bool endRequested_ = false;
  bool running_ = false;
  unsigned long exitCode_ = 0;
};
