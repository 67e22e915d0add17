// The session's window registry: one shared section that every process of the session maps. It
// records each window (owner, parent, class, title, style, geometry, z-order), the foreground,
// focus and capture windows, the hot keys and the registered message names. Every access holds
// the section's robust mutex through Registry::Lock.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <base/wintypes.h>
#include <ipc/shared_section.h>

#include "handle.h"

namespace vemo::win {

constexpr std::uint32_t kIndexBits = 11;
constexpr std::uint32_t kMaxWindows = 1u << kIndexBits;
constexpr std::uint32_t kMaxRegisteredMessages = 1024;
constexpr std::uint32_t kMaxHotKeys = 64;
constexpr std::size_t kClassChars = 64;
constexpr std::size_t kTitleChars = 128;
constexpr std::size_t kMessageNameChars = 128;

struct WindowRecord {
  HandleNumber handle;  // 0: free slot
  std::uint32_t generation;
  pid_t pid;
  std::uint32_t tid;
  HandleNumber parent;  // the parent of a child window, the owner of a top-level one
  std::uint32_t style;
  std::uint32_t ex_style;
  std::int32_t id;
  RECT rect;        // relative to the parent's client area; screen for top-level windows
  std::uint64_t z;  // larger is nearer the top among siblings
  std::int64_t userdata;
  char16_t class_name[kClassChars];
  char16_t title[kTitleChars];
};

struct HotKeyRecord {
  HandleNumber hwnd;
  std::int32_t id;
  std::uint32_t modifiers;
  std::uint32_t vk;
  pid_t pid;
};

struct RegistryData {
  ipc::SharedMutex mutex;
  std::uint64_t z_top;     // grows as windows are raised
  std::uint64_t z_bottom;  // shrinks as windows are lowered
  HandleNumber foreground;
  HandleNumber focus;
  HandleNumber capture;
  std::uint32_t next_slot;
  std::uint32_t message_count;
  char16_t messages[kMaxRegisteredMessages][kMessageNameChars];
  HotKeyRecord hotkeys[kMaxHotKeys];
  WindowRecord windows[kMaxWindows];
};

bool ProcessAlive(pid_t pid);

class Registry {
 public:
  // The registry of the current session; null only when the section cannot be made.
  static Registry* Get();

  class Lock {
   public:
    explicit Lock(Registry& registry) : lock_(registry.data_->mutex), data_(registry.data_) {}
    RegistryData& data() const { return *data_; }
    // The live record of a handle, or null (free, stale generation, or owner gone).
    WindowRecord* Find(HandleNumber handle) const;
    // The record without asking whether its owner still lives: for delivering messages, where a
    // dead owner shows itself by its closed socket.
    WindowRecord* FindForDelivery(HandleNumber handle) const;
    // Claims a slot and returns its record with a fresh handle.
    WindowRecord* Allocate() const;
    void Free(WindowRecord* record) const;
    // Live windows whose parent is `parent` (0: top-level), topmost first.
    std::vector<WindowRecord*> Children(HandleNumber parent) const;
    // Renumbers the z-order of a window among its siblings: insert_after 0 = top, 1 = bottom,
    // otherwise just below that sibling.
    void PlaceInZOrder(WindowRecord* record, HandleNumber insert_after) const;
    bool IsChild(const WindowRecord& record) const;

   private:
    ipc::SharedMutexLock lock_;
    RegistryData* data_;
  };

  std::uint32_t RegisterMessage(std::wstring_view name);

 private:
  explicit Registry(std::unique_ptr<ipc::SharedSection> section);
  std::unique_ptr<ipc::SharedSection> section_;
  RegistryData* data_;
};

}  // namespace vemo::win
