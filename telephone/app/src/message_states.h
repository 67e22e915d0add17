// The message screens: the menu, the new-message notice, reading a list from the phone, a list, one
// message with its options, writing with the send and store choices, sending, details, deleting.
#pragma once

#include <telephone/phone_types.h>

#include <string>

#include "state.h"

// Drafts stored without a recipient carry this number.
inline constexpr const wchar_t* SMS_NO_RECIPIENT = L"01234567";

class CStateSms final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
  int row = 0;
};

class CStateSmsUnread final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_UNREAD"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
};

class CStateSmsReceiving final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_RECEIVING"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
  int list = 0;
};

class CStateSmsList final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_LIST"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
  int list = 0;
  int row = 0;
  int top = 0;
};

class CStateSmsView final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_VIEW"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;
  int list = 0;
  int index = 0;
  SMS_RECORD message;
};

class CStateSmsOptions final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_OPTIONS"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
  int action = -1;  // 0 delete question open, 2 recipient entry for sending a draft
  SMS_RECORD message;
  int list = 0;
  int index = 0;
  int row = 0;
};

class CStateSmsEdit final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_EDIT"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;
  std::wstring text;
  std::wstring number;
  int stored = -1;  // the draft being edited, its place in the list of stored messages
};

class CStateSmsEditOptions final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_EDIT_OPTIONS"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
  int sendMode = 0;  // 0 send directly, 1 store and send
  int step = -1;     // 0 recipient entry open, 1 phone-book pick open
  int stored = -1;
  int row = 0;
};

class CStateSmsSending final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_SENDING"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
  std::wstring text;
  std::wstring number;
  int sendMode = 0;
};

class CStateSmsDetail final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_DETAIL"; }
  void OnEnter() override { Draw(); }
  void OnEvent() override;
  void Draw() override;
  SMS_RECORD message;
};

class CStateSmsDeleteAll final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_SMS_DELETE_ALL"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;
  int action = -1;
  int row = 0;
};

void EnterSmsEdit(CPhoneView& view, const std::wstring* number, const std::wstring* text, CState* returnState);
void EnterSmsSending(CPhoneView& view, const std::wstring& number, const std::wstring& text, int sendMode,
                     CState* returnState);
// Characters left in a message: 160 septets of the GSM alphabet (extension characters take two) when
// every character is in it, else 70 UTF-16 units; and the limit the edit gets.
struct SMS_ROOM {
  int left;
  int limit;
};
SMS_ROOM SmsRoom(const std::wstring& text);
