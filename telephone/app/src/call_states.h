// The screens that bring the phone up, the idle screen, the main menu, the typed number and a call
// from dialling or ringing through talking to its end.
#pragma once

#include <base/wintypes.h>

#include <string>

#include "state.h"

class CStateInitializing final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"STATE_INITIALIZING"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
};

class CStateFailure final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"STATE_FAILUE"; }
  void OnEnter() override { Draw(); }
  void OnEvent() override;
  void Draw() override;

  // The result of the engine's start, written by CStateInitializing before it enters this screen.
  int errorCode = 0;
};

class CStateMain final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"STATE_MAIN"; }
  void OnEnter() override { Draw(); }
  void OnEvent() override;
  void Draw() override;
};

class CStateFunctionList final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_FUNCTION_LIST"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;

  // The menu entry selected, counted over the whole list and not from the top of the screen.
  int row = 0;
};

class CStateInputNumber final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_INPUT_NUMBER"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;

  std::wstring first;
};

class CStateDialling final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_DIALLING"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;
  void OnFarEndRinging();

  // A copy, since the timer dials it after the opener's own string may be gone.
  std::wstring number;
  // True if this screen has to place the call, false if it only shows one already begun.
  bool dial = false;
  bool farEndRinging = false;
  bool audio = false;
};

class CStateComingCall final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_COMMING_CALL"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;

  // Brackets drawn on each side of the ring text, 0 to 4.
  int step = 0;
};

class CStateTalking final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_TALKING"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;

  // Tick count in milliseconds; both the running clock and the final length are measured from it.
  DWORD start = 0;
  // Guards the left soft key: a press 400 ms after this tick is ignored, one after 600 ms moves
  // the audio.
  DWORD entered = 0;
  // The digits sent during this call, kept for display and emptied on entry.
  std::wstring dtmf;
};

// Holds no count of its own; the number shown is the view's m_nMissedCalls, which CStateComingCall
// raises.
class CStateMissingCall final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_MISSING_CALL"; }
  void OnEnter() override { Draw(); }
  void OnEvent() override;
  void Draw() override;
};

class CStatePhoneMusic final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_PHONE_MUSIC"; }
  void OnEnter() override { Draw(); }
  void OnEvent() override;
  void Draw() override;
};

// The character should be a digit, * or #, as the entry screen types nothing else.
void EnterInputNumber(CPhoneView& view, wchar_t character, CState* returnState);
// A number to dial, or null for a call begun on the handset.
void EnterDialling(CPhoneView& view, const std::wstring* number, CState* returnState);
// Meant for a call that reached the talking screen, because its start and return screen are read
// from there.
void ShowCallEnded(CPhoneView& view);
