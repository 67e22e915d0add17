// CState: one phone screen. The view hands it the machine's current event; it reacts, draws itself
// into the view's back buffer and moves the machine to other screens.
#pragma once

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

 protected:
  CPhoneView& view_;
};
