// The skin library's host in a process: the store it was given (Core's, in a running system) or
// one of its own, and the process clock's zone.
#pragma once

#include <skins/skin_store.h>

#include "skin_library.h"

#include <map>
#include <mutex>

namespace vemo::skins {

// The selection of a process that has no store given: kept in memory, told to nobody.
class LocalStore final : public SkinStore {
 public:
  std::wstring HomePath() override;
  int GetIntParam(const wchar_t* name, int defaultValue) override;
  void SetIntParam(const wchar_t* name, int value) override;
  void BroadcastSkinChanged() override {}

 private:
  std::mutex mutex_;
  std::map<std::wstring, int> values_;
};

class ProcessHost final : public SkinHost {
 public:
  std::wstring HomePath() override;
  int GetIntParam(const wchar_t* name, int defaultValue) override;
  void SetIntParam(const wchar_t* name, int value) override;
  void BroadcastSkinChanged() override;
  bool ApplyTimeZone(const std::string& ianaId) override;
  std::string HostTimeZone() override;
  int HostUtcOffsetMinutes() override;
  std::optional<int> UtcOffsetMinutes(std::string_view ianaId) override;
  unsigned StoreGeneration() override;

 private:
  SkinStore& Store();

  LocalStore local_;
};

}  // namespace vemo::skins
