#include <win/backend.h>
#include <win/headless.h>

#include <mutex>

namespace vemo::win {
namespace {

struct Installed {
  std::mutex mutex;
  std::unique_ptr<Backend> backend;
  DisplayOpener opener = nullptr;
};

Installed& TheInstalled() {
  static Installed* installed = new Installed();  // outlives every window thread
  return *installed;
}

}  // namespace

Backend& CurrentBackend() {
  Installed& installed = TheInstalled();
  std::unique_lock lock(installed.mutex);
  if (installed.backend) return *installed.backend;
  // Opening a display takes a while and may call back into the core: not under the lock.
  const DisplayOpener opener = installed.opener;
  lock.unlock();
  std::unique_ptr<Backend> chosen = opener ? opener() : nullptr;
  if (!chosen) chosen = std::make_unique<HeadlessBackend>();
  lock.lock();
  // Another thread may have chosen meanwhile; the first choice stays, this one goes unused.
  if (!installed.backend) installed.backend = std::move(chosen);
  Backend& current = *installed.backend;
  lock.unlock();
  chosen.reset();
  return current;
}

void SetDisplayOpener(DisplayOpener opener) {
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  installed.opener = opener;
}

void InstallBackend(std::unique_ptr<Backend> backend) {
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  installed.backend = std::move(backend);
}

HeadlessBackend* CurrentHeadless() { return dynamic_cast<HeadlessBackend*>(&CurrentBackend()); }

}  // namespace vemo::win
