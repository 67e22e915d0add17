// The call-log screens: the menu, a list grouped by caller, a group's options and calls, and
// deleting whole lists.
#pragma once

#include "state.h"

class CStateCallReg final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CALLREG"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
};

// Reached through EnterCallRegList, which takes the list and the return screen together, so an
// opener need not set the fields itself.
class CStateCallRegList final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CALLREG_LIST"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  // Chosen by the opener: the idle screen's call key asks for CALL_LIST_DIALLED, and the left soft
  // key of the missed-call screen for CALL_LIST_MISSED.
  int list = 0;

 private:
  void ShowGroups();
};

class CStateCallRegOptions final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CALLREG_OPTIONS"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  // A group number means something only together with its list, so both have to be set for the
  // same choice.
  int list = 0;
  int group = 0;
  int action = -1;
};

class CStateCallRegView final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CALLREG_VIEW"; }
  void OnEnter() override;
  void OnEvent() override;
  // The one screen here with its own OnLeave; the others take the base class's behaviour when they
  // are left.
  void OnLeave(CState* next) override;
  void Draw() override;

  int list = 0;
  int group = 0;
};

class CStateCallRegDeleteAll final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CALLREG_DELETE_ALL"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  int action = -1;
};

// Opens a call list with its return screen.
void EnterCallRegList(CPhoneView& view, int list, CState* returnState);
