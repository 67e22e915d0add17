#include "announce.h"

#include <base/error.h>
#include <ipc/sync.h>

namespace vemo::sound {

namespace {

// Opened for each announcement rather than held: the event belongs to the session of the moment,
// and a set event is kept only while a listener holds it, so a start nobody heard is not found
// stale by a Manager that starts later.
void SetNamedEvent(const wchar_t* name) {
  const DWORD savedError = GetLastError();
  if (HANDLE event = CreateEventW(nullptr, FALSE, FALSE, name)) {
    SetEvent(event);
    CloseHandle(event);
  }
  SetLastError(savedError);
}

}  // namespace

void AnnounceSoundStart() { SetNamedEvent(L"SOUND_START_EVENT"); }
void AnnounceSoundEnd() { SetNamedEvent(L"SOUND_END_EVENT"); }

}  // namespace vemo::sound
