/*
 * Maps a named shared-memory section that processes of one session open together, and supplies a
 * process-shared mutex. Open takes the .open lock to serialise openers, then uses the .lock file
 * to learn whether anyone still has the section; the returned object keeps a shared lock there
 * until it is destroyed. The initialiser runs while the open guard is held, so no other opener
 * maps half-initialised data.
 */
#include <ipc/shared_section.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <ipc/session.h>

namespace vemo::ipc {
namespace {

// Closes a descriptor on every path out of Open.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands over the descriptor: the destructor then sees -1 and leaves it open.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// The name goes unencoded into the lock file paths, so a slash is refused; 100 characters pass and
// 101 do not.
bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 100) return false;
  for (const char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name != "." && name != "..";
}

int FlockRetrying(int fd, int op) {
  int rc;
  do {
    rc = ::flock(fd, op);
  } while (rc != 0 && errno == EINTR);
  return rc;
}

int OpenLockFile(const std::string& path) {
  return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

}  // namespace

std::string SharedSection::ObjectName(std::string_view name) { return SessionObjectName(name); }

std::unique_ptr<SharedSection> SharedSection::Open(std::string_view name, std::size_t size,
                                                   const Initialiser& initialise) {
  if (!ValidName(name) || size == 0) {
    errno = EINVAL;
    return nullptr;
  }
  const std::filesystem::path folder = RuntimeDir();
  if (folder.empty()) return nullptr;
  const std::string base = (folder / ("section-" + std::string(name))).string();

  Fd guard(OpenLockFile(base + ".open"));
  if (guard.get() < 0 || FlockRetrying(guard.get(), LOCK_EX) != 0) return nullptr;
  Fd lifetime(OpenLockFile(base + ".lock"));
  if (lifetime.get() < 0) return nullptr;

  const std::string object = ObjectName(name);
  // Nobody else holds the lifetime lock: whatever section exists is left over from users that have
  // all gone, so start from a fresh zeroed one.
  const bool alone = FlockRetrying(lifetime.get(), LOCK_EX | LOCK_NB) == 0;
  if (alone) {
    ::shm_unlink(object.c_str());
  } else if (FlockRetrying(lifetime.get(), LOCK_SH) != 0) {
    return nullptr;
  }

  Fd shm(::shm_open(object.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (shm.get() < 0) return nullptr;
  struct stat st {};
  if (::fstat(shm.get(), &st) != 0) return nullptr;
  if (st.st_uid != ::geteuid()) {
    errno = EPERM;
    return nullptr;
  }
  // Zero size means nobody has sized the object yet, so it is initialised even when others hold
  // the lifetime lock.
  const bool fresh = alone || st.st_size == 0;
  // Only grows: with 4096 bytes existing, a request for 8192 extends it with zeros, while one for
  // 1024 leaves it alone and maps 1024 bytes.
  if (static_cast<std::size_t>(st.st_size) < size && ::ftruncate(shm.get(), static_cast<off_t>(size)) != 0) {
    return nullptr;
  }
  void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, shm.get(), 0);
  if (data == MAP_FAILED) return nullptr;
  if (fresh && initialise) initialise(data, size);
  // Downgrading is not atomic, but every other opener waits for the open guard we still hold.
  if (alone && FlockRetrying(lifetime.get(), LOCK_SH) != 0) {
    ::munmap(data, size);
    return nullptr;
  }
  // release() keeps the shared lock past this scope, while guard closes on return and lets the
  // next opener in.
  return std::unique_ptr<SharedSection>(new SharedSection(data, size, lifetime.release(), fresh));
}

SharedSection::SharedSection(void* data, std::size_t size, int lifetime_fd, bool created)
    : data_(data), size_(size), lifetimeFd_(lifetime_fd), created_(created) {}

SharedSection::~SharedSection() {
  ::munmap(data_, size_);
  // Closing drops our shared lock; the section object stays until the next lone opener replaces it.
  ::close(lifetimeFd_);
}

void SharedMutex::Initialise(SharedMutex* where) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED);
  // Robust, so a holder that dies does not leave the others blocked: the next locker gets
  // EOWNERDEAD.
  pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST);
  pthread_mutex_init(&where->mutex_, &attr);
  pthread_mutexattr_destroy(&attr);
}

bool SharedMutex::lock_and_check_owner_died() {
  const int rc = pthread_mutex_lock(&mutex_);
  if (rc == EOWNERDEAD) {
    // Without this call, unlocking would make the mutex permanently unusable; true tells the
    // caller that the protected data may be half-updated.
    pthread_mutex_consistent(&mutex_);
    return true;
  }
  return false;
}

void SharedMutex::lock() { lock_and_check_owner_died(); }

void SharedMutex::unlock() { pthread_mutex_unlock(&mutex_); }

}  // namespace vemo::ipc
