// Device-change broadcasts (WM_DEVICECHANGE). For the events below, lParam points at a record
// that begins with a DEV_BROADCAST_HDR whose dbch_size gives the whole record's length. Sent to a
// window of another thread or process, the record is copied with the message; the receiver sees a
// pointer into its own copy, valid while its window procedure runs. Posted, the record does not
// travel.
#pragma once

#include <base/wintypes.h>

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

constexpr WPARAM DBT_DEVICEARRIVAL = 0x8000;
constexpr WPARAM DBT_DEVICEQUERYREMOVE = 0x8001;
constexpr WPARAM DBT_DEVICEQUERYREMOVEFAILED = 0x8002;
constexpr WPARAM DBT_DEVICEREMOVEPENDING = 0x8003;
constexpr WPARAM DBT_DEVICEREMOVECOMPLETE = 0x8004;
constexpr WPARAM DBT_DEVICETYPESPECIFIC = 0x8005;
constexpr WPARAM DBT_CUSTOMEVENT = 0x8006;

constexpr DWORD DBT_DEVTYP_OEM = 0;
constexpr DWORD DBT_DEVTYP_VOLUME = 2;
constexpr DWORD DBT_DEVTYP_PORT = 3;

struct DEV_BROADCAST_HDR {
  DWORD dbch_size = 0;
  DWORD dbch_devicetype = 0;
  DWORD dbch_reserved = 0;
};
using PDEV_BROADCAST_HDR = DEV_BROADCAST_HDR*;

// A port device; its name ("DSK1:") follows the header as a terminated wide string.
struct DEV_BROADCAST_PORT {
  DWORD dbcp_size = 0;
  DWORD dbcp_devicetype = 0;
  DWORD dbcp_reserved = 0;
  wchar_t dbcp_name[1] = {};
};
using PDEV_BROADCAST_PORT = DEV_BROADCAST_PORT*;

// True for the events whose lParam carries a record.
constexpr bool DeviceEventHasRecord(WPARAM event) { return event >= DBT_DEVICEARRIVAL && event <= DBT_CUSTOMEVENT; }

// Records above this size are not carried.
constexpr std::size_t kMaxDeviceRecordBytes = 4096;

namespace vemo::win {

// The bytes of a DEV_BROADCAST_PORT for a name, kept in storage aligned for the record.
class PortBroadcast {
 public:
  explicit PortBroadcast(std::wstring_view name)
      : storage_((offsetof(DEV_BROADCAST_PORT, dbcp_name) + (name.size() + 1) * sizeof(wchar_t) +
                  sizeof(DEV_BROADCAST_PORT) - 1) /
                 sizeof(DEV_BROADCAST_PORT)) {
    auto* record = Record();
    record->dbcp_size =
        static_cast<DWORD>(offsetof(DEV_BROADCAST_PORT, dbcp_name) + (name.size() + 1) * sizeof(wchar_t));
    record->dbcp_devicetype = DBT_DEVTYP_PORT;
    std::memcpy(reinterpret_cast<std::byte*>(record) + offsetof(DEV_BROADCAST_PORT, dbcp_name), name.data(),
                name.size() * sizeof(wchar_t));
  }

  DEV_BROADCAST_PORT* Record() { return storage_.data(); }
  LPARAM Param() { return reinterpret_cast<LPARAM>(storage_.data()); }

 private:
  std::vector<DEV_BROADCAST_PORT> storage_;
};

// The name of a port record that lies within its stated size, or empty.
inline std::wstring_view PortName(const DEV_BROADCAST_HDR* header) {
  if (!header || header->dbch_devicetype != DBT_DEVTYP_PORT ||
      header->dbch_size < offsetof(DEV_BROADCAST_PORT, dbcp_name) + sizeof(wchar_t)) {
    return {};
  }
  const auto* name = reinterpret_cast<const wchar_t*>(reinterpret_cast<const std::byte*>(header) +
                                                      offsetof(DEV_BROADCAST_PORT, dbcp_name));
  const std::size_t room = (header->dbch_size - offsetof(DEV_BROADCAST_PORT, dbcp_name)) / sizeof(wchar_t);
  std::size_t length = 0;
  while (length < room && name[length] != L'\0') ++length;
  return {name, length};
}

}  // namespace vemo::win
