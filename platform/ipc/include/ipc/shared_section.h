// Named shared sections: memory that every process of the session with the same user sees at
// once. A section starts zeroed when its first user creates it and lives as long as any process
// has it open; when the last user has gone, the next one starts from zero again.
//
// Lifetime is kept by a lock file in the session's runtime folder on which every user holds a
// shared flock. Whoever can take it exclusively is alone and recreates the section. A second lock
// file serialises opening so that this test and the recreation are one step.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vemo::ipc {

class SharedSection {
 public:
  // Runs once, on the zeroed memory, by the process that creates the section, before any other
  // process can map it (set up mutexes and fixed values here).
  using Initialiser = std::function<void(void* data, std::size_t size)>;

  // Opens or creates the section `name` (letters, digits, '_', '-', '.') of `size` bytes.
  // Returns null and sets errno on failure.
  static std::unique_ptr<SharedSection> Open(std::string_view name, std::size_t size,
                                             const Initialiser& initialise = {});
  ~SharedSection();
  SharedSection(const SharedSection&) = delete;
  SharedSection& operator=(const SharedSection&) = delete;

  void* data() const { return data_; }
  std::size_t size() const { return size_; }
  // True when this process created (and zeroed) the section.
  bool created() const { return created_; }

  // The system-wide object name: the section name with the user id and the session in it.
  static std::string ObjectName(std::string_view name);

 private:
  SharedSection(void* data, std::size_t size, int lifetime_fd, bool created);
  void* data_;
  std::size_t size_;
  int lifetimeFd_;
  bool created_;
};

// A mutex that lives inside a shared section: process-shared and robust. When its holder dies,
// the next locker gets it with owner_died() set, so it can repair what the holder left half done.
class SharedMutex {
 public:
  // Sets the mutex up in place; call once, from the section's initialiser.
  static void Initialise(SharedMutex* where);
  void lock();  // see SharedMutexLock for the dead-owner report
  void unlock();
  // Locks and reports whether the previous holder died while holding it.
  bool lock_and_check_owner_died();

 private:
  pthread_mutex_t mutex_;
};

class SharedMutexLock {
 public:
  explicit SharedMutexLock(SharedMutex& mutex) : mutex_(mutex), ownerDied_(mutex.lock_and_check_owner_died()) {}
  ~SharedMutexLock() { mutex_.unlock(); }
  SharedMutexLock(const SharedMutexLock&) = delete;
  SharedMutexLock& operator=(const SharedMutexLock&) = delete;
  bool owner_died() const { return ownerDied_; }

 private:
  SharedMutex& mutex_;
  bool ownerDied_;
};

}  // namespace vemo::ipc
