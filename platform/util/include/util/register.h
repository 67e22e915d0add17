// Read access to the system's small registry: a text file of keys and string values.
//
// The registry lives in "\Windows\Registry.txt" under the virtual root. It is UTF-8 text:
//   [HKEY_LOCAL_MACHINE\Ident]
//   Version=2.1.0
// A key line names the root and the key path; the lines below it until the next key line are
// "name=value" pairs. Key and value names compare without regard to letter case; blank lines and
// lines beginning with ';' or '#' are ignored.
#pragma once

#include <base/wintypes.h>

#ifndef VEMO_HKEY_DEFINED
#define VEMO_HKEY_DEFINED
VEMO_DECLARE_HANDLE(HKEY);
#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define HKEY_USERS (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000003u)))
#endif

class CRegister {
 public:
  // Capacity of the `out` buffer of GetString, terminator included.
  static constexpr int kMaxValue = MAX_PATH;

  // Copies the string value `value` of `key` under `root` into `out` (at most kMaxValue - 1
  // characters and a terminator; a longer value is cut). Returns non-zero when the value was
  // read; 0 for an unknown root, a null argument, a missing file, key or value (`out` is then
  // left as it was).
  static BOOL GetString(HKEY root, const wchar_t* key, const wchar_t* value, wchar_t* out);
};
