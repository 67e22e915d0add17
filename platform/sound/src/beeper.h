// The default beep: a short tone that GStreamer makes itself, played by a thread of its own so that
// the caller never waits for it. Beeps asked for while one sounds are merged into it. A beep is a
// signal to the user, not voice output: it is not announced through the session's sound events.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vemo::sound {

class Beeper {
 public:
  // The process's beeper, made on first use; its thread is joined when the process ends.
  static Beeper& Instance();

  Beeper(const Beeper&) = delete;
  Beeper& operator=(const Beeper&) = delete;

  // Asks for a beep; false when the process has no sound at all.
  bool Beep();
  // Beeps that reached the end of their tone, for tests.
  uint64_t Played() const;

 private:
  Beeper();
  ~Beeper();
  void Run();
  static bool PlayOnce();

  bool available_ = false;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool pending_ = false;  // under mutex_
  bool closing_ = false;  // under mutex_
  uint64_t played_ = 0;   // under mutex_
  std::thread worker_;
};

}  // namespace vemo::sound
