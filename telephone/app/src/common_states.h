// The two general screens other screens call and read a result from: a message (timed, yes/no or
// wait) and a text or number entry.
#pragma once

#include <string>

#include "state.h"

enum INFO_KIND : int { INFO_TIMED = 1, INFO_YES_NO = 2, INFO_WAIT = 3 };
enum EDIT_MODE : int { EDIT_MODE_DIGITS = 0, EDIT_MODE_TEXT = 1, EDIT_MODE_NUMBER = 2 };

class CStateInfo final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_INFO"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;

  std::wstring text;
  int kind = INFO_TIMED;
  int answer = 0;  // 1 when the left key was pressed
};

class CStateEditText final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_EDIT_TEXT"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;

  std::wstring text;
  int titleId = -1;
  int leftLabelId = -1;
  int maxLength = 0;
  int mode = EDIT_MODE_TEXT;
  int accepted = 0;
  CState* target = nullptr;
};

// Enters the message screen with a copy of the text.
void ShowInfo(CPhoneView& view, const std::wstring& text, int kind, CState* returnState);
// Enters one of the entry screens.
void EnterEditText(CPhoneView& view, CStateEditText& entry, int titleId, int leftLabelId, const std::wstring& text,
                   int maxLength, int mode, CState* target, CState* returnState);
