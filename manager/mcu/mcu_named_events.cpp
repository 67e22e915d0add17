/*
 * Turns named platform events into sound events for the link's thread. That thread blocks in Wait,
 * which reports one event per call, while Cancel, called from another thread, ends the waiting for
 * good. The factory hands out a source only when all four handles could be created.
 */
#include "mcu_named_events.h"

#include <base/handle.h>
#include <ipc/sync.h>

#include <array>

namespace vemo::mcu {
namespace {

class NamedSoundEventSource final : public ISoundEventSource {
 public:
  NamedSoundEventSource()
      : cancel_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        soundStart_(CreateEventW(nullptr, FALSE, FALSE, L"SOUND_START_EVENT")),
        soundEnd_(CreateEventW(nullptr, FALSE, FALSE, L"SOUND_END_EVENT")),
        naviStart_(CreateEventW(nullptr, FALSE, FALSE, L"NAVI_SOUND_START_EVENT")) {}

  bool IsValid() const {
    return cancel_.get() != nullptr && soundStart_.get() != nullptr && soundEnd_.get() != nullptr &&
           naviStart_.get() != nullptr;
  }

  std::optional<McuSoundEvent> Wait() override {
    // The cancel event comes first so that it wins over events set at the same time.
    const std::array<HANDLE, 4> handles = {cancel_.get(), soundStart_.get(), soundEnd_.get(), naviStart_.get()};
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    switch (result) {
      case WAIT_OBJECT_0 + 1: return McuSoundEvent::SoundStart;
      case WAIT_OBJECT_0 + 2: return McuSoundEvent::SoundEnd;
      case WAIT_OBJECT_0 + 3: return McuSoundEvent::NaviSoundStart;
      default: return std::nullopt;  // cancelled or failed: the thread ends
    }
  }

  void Cancel() override { SetEvent(cancel_.get()); }

 private:
  UniqueHandle cancel_;
  UniqueHandle soundStart_;
  UniqueHandle soundEnd_;
  UniqueHandle naviStart_;
};

}  // namespace

std::unique_ptr<ISoundEventSource> MakeNamedSoundEventSource() {
  auto source = std::make_unique<NamedSoundEventSource>();
  if (!source->IsValid()) return nullptr;
  return source;
}

}  // namespace vemo::mcu
