// Core gives the skin library its store as it loads: the parameter store that every program shares,
// so that a skin, language or zone chosen in one program is what all of them show, and the command
// message that tells them to reload.
#include <core/vemocore.h>

#include <skins/skin_store.h>

namespace {

class CoreSkinStore final : public vemo::skins::SkinStore {
 public:
  std::wstring HomePath() override { return CVemoCore::GetHomePath(); }
  int GetIntParam(const wchar_t* name, int defaultValue) override { return CVemoCore::GetIntParam(name, defaultValue); }
  void SetIntParam(const wchar_t* name, int value) override {
    CVemoCore::SetParam(name, PARAM_INT, &value, sizeof value);
  }
  void BroadcastSkinChanged() override { CVemoCore::SendBroadcastMsg(0, CORE_CMD_SKIN_CHANGED); }
};

// Given while Core is loaded, taken back as it goes.
class StoreGiven {
 public:
  StoreGiven() { vemo::skins::UseSkinStore(&store_); }
  ~StoreGiven() { vemo::skins::UseSkinStore(nullptr); }
  StoreGiven(const StoreGiven&) = delete;
  StoreGiven& operator=(const StoreGiven&) = delete;

 private:
  CoreSkinStore store_;
};

const StoreGiven g_storeGiven;

}  // namespace
