// The skin library's host in a running system: Core's parameter store and command message, and
// the process clock's zone.
#pragma once

#include "skin_library.h"

namespace vemo::skins {

class CoreHost final : public SkinHost {
 public:
  std::wstring HomePath() override;
  int GetIntParam(const wchar_t* name, int defaultValue) override;
  void SetIntParam(const wchar_t* name, int value) override;
  void BroadcastSkinChanged() override;
  bool ApplyTimeZone(const std::string& ianaId) override;
  std::string HostTimeZone() override;
  int HostUtcOffsetMinutes() override;
  std::optional<int> UtcOffsetMinutes(std::string_view ianaId) override;
};

// The command code every program reloads its bitmaps, colours and texts on.
inline constexpr unsigned long kSkinChangedCode = 4;  // CORE_CMD_SKIN_CHANGED

}  // namespace vemo::skins
