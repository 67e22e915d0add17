// The phone-book screens: the menu with the download from the phone, the list with its search field,
// one entry's numbers, its options, saving a number, and choosing a number's type.
#pragma once

#include <telephone/phone_types.h>

#include <optional>
#include <string>

#include "state.h"

enum CONTACT_SEARCH_MODE : int { SEARCH_BROWSE = 0, SEARCH_PICK_CONTACT = 1, SEARCH_PICK_NUMBER = 2 };

class CStateContacter final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CONTACTER"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  int row = 0;
  int action = -1;  // 1: the delete-all question is open
  std::wstring newName;
  std::wstring newNumber;
};

class CStateContacterSearch final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CONTACTER_SEARCH"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;
  // The contact list's index of a row, through the search result while searching.
  int ContactIndexOfRow(int row) const;

  CState* target = nullptr;
  int row = 0;
  int top = 0;
  int mode = SEARCH_BROWSE;
  bool searchField = false;
  std::wstring searchText;
  int picked = 0;

 private:
  int Count() const;
};

class CStateContacterDetail final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CONTACTER_DETAIL"; }
  void OnEnter() override;
  void OnEvent() override;
  void OnLeave(CState* next) override;
  void Draw() override;

  int index = -1;
  CONTACT_RECORD contact;
  bool picking = false;
  int picked = 0;
  std::wstring number;
  CState* target = nullptr;
};

class CStateContacterOptions final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CONTACTER_OPTIONS"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  int index = -1;
  CONTACT_RECORD contact;
  int numberIndex = 0;
  int action = -1;  // 0 add, 1 change, 2 delete number, 3 rename, 4 delete contact
  std::wstring newNumber;
};

class CStateContacterSaveNumber final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CONTACTER_SAVE_NUMBER"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  std::wstring number;
  std::wstring newName;
  int chosen = -1;  // the entry a number is added to
  int action = -1;  // 0 new entry, 1 add to an entry
};

class CStateContacterSelectType final : public CState {
 public:
  using CState::CState;
  const wchar_t* GetName() const override { return L"State_CONTACTER_SELECT_TYPE"; }
  void OnEnter() override;
  void OnEvent() override;
  void Draw() override;

  CState* target = nullptr;
  int chosen = 0;
  int type = 0;
};

void EnterContactSearch(CPhoneView& view, int row, int mode, bool searchField, CState* target, CState* returnState);
void EnterContactDetail(CPhoneView& view, int index, bool picking, CState* target, CState* returnState);
void EnterSaveNumber(CPhoneView& view, const std::wstring& number, CState* returnState);
void EnterSelectType(CPhoneView& view, CState* target, CState* returnState);
// Adds a number of a type to an entry's next free slot (an entry with 5 numbers stays as it is)
// and saves the book it belongs to.
void AddNumberToContact(CPhoneView& view, int index, const std::wstring& number, int type);
