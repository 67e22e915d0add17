#include "mcu_named_events.h"

#include <base/handle.h>
#include <ipc/sync.h>

#include <array>

namespace vemo::mcu {
namespace {

// Owns one kernel handle.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE h = nullptr) : handle_(h) {}
  ~OwnedHandle() {
    if (handle_ != nullptr) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

class NamedSoundEventSource final : public ISoundEventSource {
 public:
  NamedSoundEventSource()
      : cancel_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        soundStart_(CreateEventW(nullptr, FALSE, FALSE, L"SOUND_START_EVENT")),
        soundEnd_(CreateEventW(nullptr, FALSE, FALSE, L"SOUND_END_EVENT")),
        naviStart_(CreateEventW(nullptr, FALSE, FALSE, L"NAVI_SOUND_START_EVENT")) {}

  bool IsValid() const {
    return cancel_.Get() != nullptr && soundStart_.Get() != nullptr && soundEnd_.Get() != nullptr &&
           naviStart_.Get() != nullptr;
  }

  std::optional<McuSoundEvent> Wait() override {
    // The cancel event comes first so that it wins over events set at the same time.
    const std::array<HANDLE, 4> handles = {cancel_.Get(), soundStart_.Get(), soundEnd_.Get(), naviStart_.Get()};
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    switch (result) {
      case WAIT_OBJECT_0 + 1: return McuSoundEvent::SoundStart;
      case WAIT_OBJECT_0 + 2: return McuSoundEvent::SoundEnd;
      case WAIT_OBJECT_0 + 3: return McuSoundEvent::NaviSoundStart;
      default: return std::nullopt;  // cancelled or failed: the thread ends
    }
  }

  void Cancel() override { SetEvent(cancel_.Get()); }

 private:
  OwnedHandle cancel_;
  OwnedHandle soundStart_;
  OwnedHandle soundEnd_;
  OwnedHandle naviStart_;
};

}  // namespace

std::unique_ptr<ISoundEventSource> MakeNamedSoundEventSource() {
  auto source = std::make_unique<NamedSoundEventSource>();
  if (!source->IsValid()) return nullptr;
  return source;
}

}  // namespace vemo::mcu
