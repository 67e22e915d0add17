// A store that keeps the selection in memory and counts the times every program was told.
#pragma once

#include <skins/skin_store.h>

#include <map>
#include <string>

namespace vemo::skins::test {

template <typename Base>
class FakeStoreOf : public Base {
 public:
  std::wstring HomePath() override { return L"\\Vemo"; }
  int GetIntParam(const wchar_t* name, int defaultValue) override {
    return params.try_emplace(name, defaultValue).first->second;
  }
  void SetIntParam(const wchar_t* name, int value) override { params[name] = value; }
  void BroadcastSkinChanged() override { ++broadcasts; }

  std::map<std::wstring, int> params;
  int broadcasts = 0;
};

using FakeStore = FakeStoreOf<SkinStore>;

}  // namespace vemo::skins::test
