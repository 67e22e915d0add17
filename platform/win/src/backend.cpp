#include <win/backend.h>
#include <win/headless.h>

#include <mutex>

namespace vemo::win {
namespace {

struct Installed {
  std::mutex mutex;
  std::unique_ptr<Backend> backend;
};

Installed& TheInstalled() {
  static Installed* installed = new Installed();  // outlives every window thread
  return *installed;
}

}  // namespace

Backend& CurrentBackend() {
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  // Only the headless backend is built in so far; a display backend installs itself.
  if (!installed.backend) installed.backend = std::make_unique<HeadlessBackend>();
  return *installed.backend;
}

void InstallBackend(std::unique_ptr<Backend> backend) {
  Installed& installed = TheInstalled();
  std::lock_guard lock(installed.mutex);
  installed.backend = std::move(backend);
}

HeadlessBackend* CurrentHeadless() { return dynamic_cast<HeadlessBackend*>(&CurrentBackend()); }

}  // namespace vemo::win
