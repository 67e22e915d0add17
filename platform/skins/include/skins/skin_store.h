// Where the skin library keeps the selected skin, language and zone, and whom it tells of a change.
//
// In a running system Core provides the store as it loads: its parameter store, which every
// program shares, and its command message (code 4 to every program). A process without Core keeps
// the selection to itself, under the home folder "\Vemo".
#pragma once

#include <string>

namespace vemo::skins {

class SkinStore {
 public:
  virtual ~SkinStore() = default;
  // The virtual home folder that holds Skins\ and Strings\.
  virtual std::wstring HomePath() = 0;
  // As Core's GetIntParam: a missing name is created with the default.
  virtual int GetIntParam(const wchar_t* name, int defaultValue) = 0;
  virtual void SetIntParam(const wchar_t* name, int value) = 0;
  // Tells every running program that the skin or language changed.
  virtual void BroadcastSkinChanged() = 0;
};

// Makes `store` the one the library uses from its next call on; null goes back to the process's
// own. The store must stay until it is replaced.
void UseSkinStore(SkinStore* store);

}  // namespace vemo::skins
