// CState: one phone screen. The view hands it the machine's current event; it reacts, draws itself
// into the view's back buffer and moves the machine to other screens.
#pragma once

#include <skins/vemo_skins.h>

#include <string>

class CPhoneView;

class CState {
 public:
  explicit CState(CPhoneView& view) : view_(view) {}
  virtual ~CState() = default;
  CState(const CState&) = delete;
  CState& operator=(const CState&) = delete;

  virtual const wchar_t* GetName() const { return L"STATE_NONE"; }
  virtual void OnEnter() {}
  virtual void OnEvent();
  virtual void OnLeave(CState* /*next*/) {}
  virtual void Draw();

  // Where the screen goes back to; set by whoever enters it.
  CState* returnState = nullptr;

  // What every list screen does alike: a list move redraws it, the hang-up key goes home. True when
  // the event is taken or is no key at all; a screen that wants timer or edit events takes them first.
  bool HandleListAndHangUp();

 protected:
  // Opens the list model on a fresh page.
  void ResetList(int count, int selected = 0, int top = 0);
  // A menu screen: its title and a row per text id, soft keys select/back.
  void DrawMenu(int titleId, const int* rowIds, int rows);

  CPhoneView& view_;
};

// A numbered text of the skin.
inline const wchar_t* Text(int id) { return CVemoSkins::GetString(id); }
