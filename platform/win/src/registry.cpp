/*
 * Keeps the table of windows, hot keys and registered message names in a shared memory section, so
 * that processes see each other's windows. Work on it goes through Registry::Lock, and record
 * pointers are good only while that lock is held. A handle joins a slot index with a generation,
 * which lets lookups reject handles of earlier windows. Records whose process has died are cleared
 * away when a lookup, a listing or an allocation comes across them.
 */
#include "registry.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <win/messages.h>
#include <win/window.h>

#include "process_id.h"
#include "text16.h"

namespace vemo::win {
namespace {

// Halfway up the range, so that z_top can count up and z_bottom down without wrapping.
constexpr std::uint64_t kZMiddle = std::uint64_t{1} << 62;
// Works as a mask only if kMaxWindows is a power of two.
constexpr std::uint32_t kIndexMask = kMaxWindows - 1;

HandleNumber MakeHandle(std::uint32_t generation, std::uint32_t index) { return (generation << kIndexBits) | index; }

// Values that callers use with a meaning of their own: PlaceInZOrder, for one, reads 0 as top and
// 1 as bottom.
bool IsSpecialHandleValue(HandleNumber handle) {
  return handle == 0xFFFF || handle == 0xFFFFFFFFu || handle == 0xFFFFFFFEu || handle <= 1;
}

bool Topmost(const WindowRecord& record) { return (record.ex_style & WS_EX_TOPMOST) != 0; }

}  // namespace

bool ProcessAlive(pid_t pid) {
  if (pid == CurrentPid()) return true;
  // EPERM means that the process exists but belongs to another user.
  if (pid <= 0 || (::kill(pid, 0) != 0 && errno != EPERM)) return false;
  // An ended process that its parent has not reaped yet still answers kill(); its windows are gone
  // all the same.
  char path[32];
  std::snprintf(path, sizeof(path), "/proc/%d/stat", static_cast<int>(pid));
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  // In doubt the process counts as alive, so that its windows are not freed by mistake.
  if (fd < 0) return true;
  char text[256];
  const ssize_t n = ::read(fd, text, sizeof(text) - 1);
  ::close(fd);
  if (n <= 0) return true;
  text[n] = 0;
  // The name in parentheses may itself contain one, so the last is what counts: in "42 (a) b) Z 1"
  // the state after it is Z, an ended process.
  const char* end_of_name = std::strrchr(text, ')');
  return !(end_of_name && end_of_name[1] == ' ' && (end_of_name[2] == 'Z' || end_of_name[2] == 'X'));
}

Registry* Registry::Get() {
  // One registry per process and session: a forked child maps the same section, so it can share it.
  static std::mutex mutex;
  static Registry* registry = nullptr;
  std::lock_guard lock(mutex);
  if (!registry) {
    auto section = ipc::SharedSection::Open("winreg", sizeof(RegistryData), [](void* data, std::size_t) {
      auto* registry_data = static_cast<RegistryData*>(data);
      ipc::SharedMutex::Initialise(&registry_data->mutex);
      registry_data->z_top = kZMiddle;
      registry_data->z_bottom = kZMiddle;
    });
    // A failure is not remembered; the next call tries to open the section again.
    if (!section) return nullptr;
    registry = new Registry(std::move(section));  // lives as long as the process
  }
  return registry;
}

Registry::Registry(std::unique_ptr<ipc::SharedSection> section)
    : section_(std::move(section)), data_(static_cast<RegistryData*>(section_->data())) {}

WindowRecord* Registry::Lock::Find(HandleNumber handle) const {
  if (handle == 0) return nullptr;
  WindowRecord& record = data_->windows[handle & kIndexMask];
  // The low bits only choose the slot. If it has been reused, the generation differs and the old
  // handle finds nothing.
  if (record.handle != handle) return nullptr;
  if (!ProcessAlive(record.pid)) {
    Free(&record);
    return nullptr;
  }
  return &record;
}

// Unlike Find, this does not check that the owner is alive, and it frees nothing.
WindowRecord* Registry::Lock::FindForDelivery(HandleNumber handle) const {
  if (handle == 0) return nullptr;
  WindowRecord& record = data_->windows[handle & kIndexMask];
  return record.handle == handle ? &record : nullptr;
}

WindowRecord* Registry::Lock::Allocate() const {
  for (std::uint32_t n = 0; n < kMaxWindows; ++n) {
    // The search goes on from the last slot handed out and wraps round, so a freed slot is not
    // reused at once.
    const std::uint32_t index = (data_->next_slot + n) & kIndexMask;
    WindowRecord& record = data_->windows[index];
    if (record.handle != 0 && ProcessAlive(record.pid)) continue;
    // The generation outlives the window, so the next one in this slot gets a different handle.
    // Zero is skipped when the count wraps.
    std::uint32_t generation = record.generation;
    HandleNumber handle;
    do {
      // The top bit stays clear: it marks the windows of other programs (handle.h).
      generation = (generation + 1) & ((1u << (31 - kIndexBits)) - 1);
      handle = MakeHandle(generation, index);
    } while (generation == 0 || IsSpecialHandleValue(handle));
    record = WindowRecord{};
    record.generation = generation;
    record.handle = handle;
    record.pid = CurrentPid();
    data_->next_slot = index + 1;
    return &record;
  }
  return nullptr;
}

// Also withdraws the window from foreground, focus, capture and hot keys, so that none of them
// names a dead handle.
void Registry::Lock::Free(WindowRecord* record) const {
  const HandleNumber handle = record->handle;
  const std::uint32_t generation = record->generation;
  *record = WindowRecord{};
  record->generation = generation;
  if (data_->foreground == handle) data_->foreground = 0;
  if (data_->focus == handle) data_->focus = 0;
  if (data_->capture == handle) data_->capture = 0;
  for (auto& hotkey : data_->hotkeys) {
    if (hotkey.hwnd == handle) hotkey = HotKeyRecord{};
  }
}

bool Registry::Lock::IsChild(const WindowRecord& record) const { return (record.style & WS_CHILD) != 0; }

std::vector<WindowRecord*> Registry::Lock::Children(HandleNumber parent) const {
  std::vector<WindowRecord*> out;
  for (auto& record : data_->windows) {
    if (record.handle == 0) continue;
    // Parent 0 asks for the top-level windows, meaning those without WS_CHILD, whatever their
    // parent field says.
    const bool match = parent == 0 ? !IsChild(record) : (IsChild(record) && record.parent == parent);
    if (!match) continue;
    if (!ProcessAlive(record.pid)) {
      Free(&record);
      continue;
    }
    out.push_back(&record);
  }
  // Topmost windows come before all others, and within each group the higher z comes first.
  std::sort(out.begin(), out.end(), [](const WindowRecord* a, const WindowRecord* b) {
    if (Topmost(*a) != Topmost(*b)) return Topmost(*a);
    return a->z > b->z;
  });
  return out;
}

void Registry::Lock::PlaceInZOrder(WindowRecord* record, HandleNumber insert_after) const {
  if (insert_after == 0) {
    record->z = ++data_->z_top;
    return;
  }
  if (insert_after == 1) {
    record->z = --data_->z_bottom;
    return;
  }
  // Just below a sibling: renumber the siblings from the top down.
  auto siblings = Children(IsChild(*record) ? record->parent : 0);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), record), siblings.end());
  auto after =
      std::find_if(siblings.begin(), siblings.end(), [&](const WindowRecord* r) { return r->handle == insert_after; });
  // If insert_after is not among the siblings, the order stays as it was.
  if (after == siblings.end()) return;
  siblings.insert(after + 1, record);
  // Every sibling gets a number above the old z_top: with z_top at 100 and three siblings they
  // become 104, 103 and 102, and z_top becomes 104.
  std::uint64_t z = data_->z_top + siblings.size() + 1;
  data_->z_top = z;
  for (WindowRecord* sibling : siblings) sibling->z = z--;
}

std::uint32_t Registry::RegisterMessage(std::wstring_view name) {
  if (name.empty() || name.size() >= kMessageNameChars) return 0;
  Lock lock(*this);
  RegistryData& data = lock.data();
  // Names already known are looked for first, ignoring case, so each process that registers the
  // same name gets the same number.
  for (std::uint32_t i = 0; i < data.message_count && i < kMaxRegisteredMessages; ++i) {
    if (EqualNoCase(LoadUtf16(data.messages[i], kMessageNameChars), name)) return WM_REGISTERED_FIRST + i;
  }
  if (data.message_count >= kMaxRegisteredMessages) return 0;
  StoreUtf16(name, data.messages[data.message_count], kMessageNameChars);
  // Returns the number of the slot just filled, then counts it.
  return WM_REGISTERED_FIRST + data.message_count++;
}

}  // namespace vemo::win
