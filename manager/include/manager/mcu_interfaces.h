// What the MCU link and the source switching need from the rest of Manager and from Core. Manager plugs
// its main window, Core and the parameter store in through these; tests plug in fakes.
#pragma once

#include <base/wintypes.h>
#include <core/coretypes.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vemo::mcu {

// The named events of the sound functions and the navigation program.
enum class McuSoundEvent { SoundStart, SoundEnd, NaviSoundStart };

// Manager's main window as the link sees it. Both calls post: they return at once and the work runs on
// the window's thread.
class IMcuNotify {
 public:
  virtual ~IMcuNotify() = default;
  // WM_MCU_EVENT (code, 0).
  virtual void PostMcuEvent(DWORD code) = 0;
  // One of the named sound events was set.
  virtual void PostSoundEvent(McuSoundEvent event) = 0;
};

// Core's registry, as far as the link and the source switching use it.
class ICoreFacade {
 public:
  virtual ~ICoreFacade() = default;
  virtual int SendAppMsg(int id, LPARAM lParam, DWORD code) = 0;
  virtual bool IsAppRunning(int id) = 0;
  virtual DWORD GetAppStatus(int id) = 0;
  virtual void SetAppStatus(int id, DWORD status) = 0;
  virtual void EndApp(int id) = 0;
  // Posts a window message to the app's registered main window; false when it has none.
  virtual bool PostToAppWindow(int id, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// The shared parameter store. Strings are 8-bit text as the MCU sends it.
class IParamStore {
 public:
  virtual ~IParamStore() = default;
  virtual void SetInt(std::string_view name, int value, bool temporary) = 0;
  virtual void SetString(std::string_view name, std::string_view value, bool temporary) = 0;
  virtual std::optional<std::string> GetString(std::string_view name) = 0;
};

// Millisecond tick of a monotonic clock.
class IMcuClock {
 public:
  virtual ~IMcuClock() = default;
  virtual std::uint32_t TickMs() = 0;
};

// The steady clock of the system.
IMcuClock& SystemMcuClock();

// Waits for the named sound events. Wait blocks until one is set or Cancel is called (then nothing);
// Cancel may be called from another thread and makes every later Wait return nothing at once.
class ISoundEventSource {
 public:
  virtual ~ISoundEventSource() = default;
  virtual std::optional<McuSoundEvent> Wait() = 0;
  virtual void Cancel() = 0;
};

// Where codes converted by the link go: the link itself, or a recorder in tests.
class IMcuCommandSink {
 public:
  virtual ~IMcuCommandSink() = default;
  virtual int SendMcuCode(DWORD code, int ackTimeoutMs) = 0;
};

}  // namespace vemo::mcu
