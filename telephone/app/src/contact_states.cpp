/*
 * Runs the phone-book screens as states of one machine that share the view's row count, selected
 * row and top row. The Enter functions fill a state object's fields and then switch to it. Longer
 * jobs work by re-entry: a screen opens a text entry, the list or the type screen with itself as
 * target, and its OnEnter later finds the accepted, chosen or picked flag, clears it and opens the
 * next step. The target is compared as well, because these helper screens are shared and a flag
 * may belong to another screen.
 */
#include "contact_states.h"

#include <mfc/format.h>
#include <skins/vemo_skins.h>

#include <algorithm>

#include "phone_states.h"
#include "phone_view.h"

namespace {

constexpr int kNameChars = 20;
constexpr int kNumberChars = 30;

// Starts the download of the phone's book when the module can and a phone is connected. True when a
// message is shown instead of the menu.
bool StartPhoneBookDownload(CPhoneView& view, bool fromRow) {
  CBtPhone& engine = view.Engine();
  if (!engine.SupportsDownload() || !engine.IsConnected()) return false;
  CState* menu = view.States().contacter();
  if (engine.IsContactsDownloading()) {
    // Without a key press on the download row, a transfer already under way is no news, so the
    // caller goes on to show its menu.
    if (!fromRow) return false;
    ShowInfo(view, Text(522), INFO_TIMED, menu);
  } else if (engine.IsCallListDownloading()) {
    ShowInfo(view, Text(521), INFO_TIMED, menu);
  } else {
    // Set before the message opens: the message returns to the menu, whose OnEnter would otherwise
    // find no transfer running and could request the book again.
    engine.SetContactsDownloading(true);
    engine.SetCallListDownloading(false, engine.GetDownloadingList());
    engine.RequestContacts();
    ::PostMessage(view.MainWindow(), WM_PHONE_EVENT, PHONE_EVENT_DOWNLOAD_STARTED, 0);
    ShowInfo(view, Text(520), INFO_TIMED, menu);
  }
  return true;
}

}  // namespace

// The same list object serves browsing and picking, so the settings of its last use are all
// replaced. The switch comes last because OnEnter reads them.
void EnterContactSearch(CPhoneView& view, int row, int mode, bool searchField, CState* target, CState* returnState) {
  CStateContacterSearch& search = *view.States().contacterSearch();
  search.searchText.clear();
  search.row = search.top = row;
  search.mode = mode;
  search.searchField = searchField;
  search.target = target;
  search.returnState = returnState;
  view.Machine().SetState(&search);
}

// A picking caller should pass a target: an entry with a single number goes straight there without
// showing this screen.
void EnterContactDetail(CPhoneView& view, int index, bool picking, CState* target, CState* returnState) {
  CStateContacterDetail& detail = *view.States().contacterDetail();
  detail.index = index;
  detail.picking = picking;
  detail.target = target;
  detail.returnState = returnState;
  view.Machine().SetState(&detail);
}

void EnterSaveNumber(CPhoneView& view, const std::wstring& number, CState* returnState) {
  CStateContacterSaveNumber& save = *view.States().contacterSaveNumber();
  save.number = number;
  // With no action open, the first OnEnter draws the two choices instead of looking for a result
  // left from an earlier save.
  save.action = -1;
  save.returnState = returnState;
  view.Machine().SetState(&save);
}

// The previous choice needs no reset here, because the type screen clears chosen when it is
// entered.
void EnterSelectType(CPhoneView& view, CState* target, CState* returnState) {
  CStateContacterSelectType& select = *view.States().contacterSelectType();
  select.target = target;
  select.returnState = returnState;
  view.Machine().SetState(&select);
}

void AddNumberToContact(CPhoneView& view, int index, const std::wstring& number, int type) {
  const auto contact = view.Engine().GetContact(index);
  // An index without an entry, such as the -1 that chosen starts with, ends here too.
  if (!contact || contact->numbers.size() >= kContactMaxNumbers) return;
  // SetContactNumbers takes the whole list, so the new number is appended to a copy: an entry with
  // two numbers is written back with three, the new one last.
  std::vector<CONTACT_NUMBER> numbers = contact->numbers;
  numbers.push_back({type, number});
  view.Engine().SetContactNumbers(index, std::move(numbers));
  // Each change to the book in these screens is followed by this call, so a new path that edits
  // contacts needs it too. Callers of this function need not repeat it.
  view.RebuildCallerIndex();
}

// ---- The menu.

void CStateContacter::OnEnter() {
  CBtPhone& engine = view_.Engine();
  CPhoneStates& states = view_.States();
  // Row 4 starts the download, so it counts as a row only when the engine supports downloading.
  ResetList(engine.SupportsDownload() ? 5 : 4, row);
  CStateEditText& nameEntry = *states.nameEntry();
  CStateEditText& numberEntry = *states.numberEntry();
  CStateContacterSelectType& select = *states.contacterSelectType();
  // A new contact passes through here three times: after the name, after the number and after the
  // type. Each flag is cleared before the next screen opens, or the next entry would handle the
  // same step again.
  if (nameEntry.accepted && nameEntry.target == this) {
    nameEntry.accepted = 0;
    // Copied out of the shared entry screen so that the name lasts until the type has been chosen.
    newName = nameEntry.text;
    // The name entry is the return state here, and the number entry is that of the type screen, so
    // backing out goes one step back rather than to the menu.
    EnterEditText(view_, numberEntry, 237, 104, L"", kNumberChars, EDIT_MODE_DIGITS, this, &nameEntry);
    return;
  }
  if (numberEntry.accepted && numberEntry.target == this) {
    numberEntry.accepted = 0;
    newNumber = numberEntry.text;
    EnterSelectType(view_, this, &numberEntry);
    return;
  }
  if (select.chosen && select.target == this) {
    select.chosen = 0;
    engine.AddContactNumber(newName, newNumber, select.type, true);
    engine.SaveLocalContacts();
    view_.RebuildCallerIndex();
    ShowInfo(view_, Text(299), INFO_TIMED, this);
    return;
  }
  // The message screen is shared, so its answer counts as consent to delete everything only while
  // action says that this question was asked.
  if (action == 1 && states.info()->answer == 1) {
    engine.DeleteAllContacts();
    engine.SavePhoneContacts();
    engine.SaveLocalContacts();
    view_.RebuildCallerIndex();
  }
  // Reset for a no as well, so that a later yes to some other question is not taken for this one.
  action = -1;
  // The automatic download is tried only after the steps above, so it cannot interrupt a
  // half-entered contact. When it returns true a message is on screen, and drawing the menu would
  // paint over it.
  if ((!engine.PhoneContactsLoaded() || engine.PhoneBookStale()) && !engine.IsContactsDownloading() &&
      StartPhoneBookDownload(view_, false)) {
    return;
  }
  Draw();
}

void CStateContacter::OnEvent() {
  if (HandleListAndHangUp()) return;
  const STATE_EVENT& event = view_.Machine().Event();
  CPhoneStates& states = view_.States();
  if (event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(returnState ? returnState : states.main());
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    // Kept for OnEnter, which passes it to ResetList when a sub-screen comes back.
    row = view_.m_nSelectedRow;
    switch (row) {
      // Rows 0 and 1 open the same list; the difference is the search field, which row 1 leaves
      // out.
      case 0: EnterContactSearch(view_, 0, SEARCH_BROWSE, true, nullptr, this); break;
      case 1: EnterContactSearch(view_, 0, SEARCH_BROWSE, false, nullptr, this); break;
      case 2: EnterEditText(view_, *states.nameEntry(), 236, 104, L"", kNameChars, EDIT_MODE_TEXT, this, this); break;
      case 3:
        // Must be set before the question opens, since OnEnter reads it when the answer comes
        // back.
        action = 1;
        ShowInfo(view_, mfc::Format(std::wstring_view(Text(325)), Text(215)), INFO_YES_NO, this);
        break;
      case 4: StartPhoneBookDownload(view_, true); break;
      default: break;
    }
  }
}

void CStateContacter::Draw() {
  constexpr int kRows[] = {326, 327, 328, 249, 519};
  DrawMenu(215, kRows, 5);
}

// ---- The list and its search field.

int CStateContacterSearch::Count() const {
  CBtPhone& engine = view_.Engine();
  // An empty search text means the full list. Count, ContactIndexOfRow and Draw must make this
  // same test, or a row would be counted in one list and read from the other. The found-contact
  // calls take just a row, so they depend on the search run here.
  if (searchField && !searchText.empty()) return engine.SearchContacts(searchText);
  return engine.GetContactCount();
}

int CStateContacterSearch::ContactIndexOfRow(int r) const {
  // If the search found contacts 4 and 9, row 1 stands for contact 9; with no search text, row 1
  // is contact 1.
  if (searchField && !searchText.empty()) return view_.Engine().FoundToContactIndex(r);
  return r;
}

void CStateContacterSearch::OnEnter() {
  // Counted afresh because the book may have changed since row and top were saved. The clamp below
  // needs the count, the selection and the top row in place.
  view_.m_nRowCount = Count();
  view_.m_nSelectedRow = row;
  view_.m_nTopRow = top;
  view_.PlaceEdit(searchField);
  view_.ClampTopRow();
  // Drops a pick from an earlier visit, so that going back without choosing does not look like a
  // choice.
  picked = 0;
  if (searchField) {
    view_.Edit().SetFont(&view_.NormalFont());
    // The text is put back so that returning from an entry shows the same filtered list.
    view_.SetEditText(searchText);
    view_.ShowEdit(true, false);
    view_.SetKeypadTyping(true);  // keys type into the field, without the on-screen keyboard
  }
  Draw();
}

void CStateContacterSearch::OnLeave(CState*) {
  // The next screen uses the same view fields for its own rows, so the position is saved here for
  // the return. The save-number screen also reads row to find the picked contact.
  row = view_.m_nSelectedRow;
  top = view_.m_nTopRow;
  if (searchField) view_.ShowEdit(false, false);
  view_.PlaceEdit(false);
}

void CStateContacterSearch::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type == PHONE_EVENT_EDIT) {
    // The text must be copied before counting, because Count searches for searchText and not for
    // the field's content.
    searchText = view_.EditText();
    view_.m_nRowCount = Count();
    view_.ClampTopRow();
    return;  // the view redraws after an edit event
  }
  // Both type and code are tested, and before the keys, because the code of a timer event is a
  // timer and not a key.
  if (event.type == PHONE_EVENT_TIMER && event.code == TIMER_DOWNLOAD_WATCHDOG) {
    // Contacts can arrive while the list is open, so the row count is taken again.
    view_.m_nRowCount = Count();
    Draw();
    return;
  }
  if (HandleListAndHangUp()) return;
  CBtPhone& engine = view_.Engine();
  // Call dials the first number without opening the entry. While picking, this branch is closed,
  // so the key cannot start a call halfway through a choice.
  if (event.code == PHONE_KEY_CALL && mode == SEARCH_BROWSE && view_.m_nRowCount > 0) {
    const auto contact = engine.GetContact(ContactIndexOfRow(view_.m_nSelectedRow));
    if (contact && !contact->numbers.empty()) EnterDialling(view_, &contact->numbers[0].number, this);
  } else if (event.code == PHONE_KEY_SOFT_LEFT && view_.m_nRowCount > 0) {
    row = view_.m_nSelectedRow;
    const int index = ContactIndexOfRow(view_.m_nSelectedRow);
    if (mode == SEARCH_BROWSE) {
      EnterContactDetail(view_, index, false, nullptr, this);
    } else if (mode == SEARCH_PICK_CONTACT && target) {
      picked = 1;
      // The entry's number screen gets this list's target, so the chosen number goes straight to
      // the screen that asked, while backing out returns to the list.
      view_.Machine().SetState(target);
    } else if (mode == SEARCH_PICK_NUMBER) {
      EnterContactDetail(view_, index, true, target, this);
    }
  } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
    // While there is text the right key erases, and it leaves the screen only once the field is
    // empty. Draw picks the key's label by the same test.
    if (searchField && !view_.EditText().empty()) {
      view_.EditBackspace();
    } else {
      view_.Machine().SetState(returnState ? returnState : view_.States().main());
    }
  }
}

void CStateContacterSearch::Draw() {
  view_.FillBackground();
  const bool typed = searchField && !view_.EditText().empty();
  const int rightKey = typed ? 198 : 206;
  if (view_.m_nRowCount <= 0) {
    view_.DrawTitle(Text(mode == SEARCH_BROWSE ? 215 : 261), searchField);
    view_.DrawRow(1, Text(252), 0);
    view_.SetSoftKeys(-1, rightKey);
  } else {
    // A search or a deletion can leave the selection past the end: row 7 with three results
    // becomes row 2, and the title then shows 3/3.
    view_.m_nSelectedRow = std::min(view_.m_nSelectedRow, view_.m_nRowCount - 1);
    const std::wstring title = mfc::Format(std::wstring_view(L"%s %d/%d"), Text(mode == SEARCH_BROWSE ? 215 : 261),
                                           view_.m_nSelectedRow + 1, view_.m_nRowCount);
    view_.DrawTitle(title.c_str(), searchField);
    CBtPhone& engine = view_.Engine();
    // Stops at the end of the screen or of the list: with top row 4, six visible rows and seven
    // contacts, it draws 4, 5 and 6.
    for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
      const int index = view_.m_nTopRow + r;
      const auto contact =
          searchField && !searchText.empty() ? engine.GetFoundContact(index) : engine.GetContact(index);
      view_.DrawRow(r, contact ? contact->name.c_str() : L"", 0);
    }
    view_.SetSoftKeys(mode == SEARCH_BROWSE ? 213 : 207, rightKey);
  }
  if (searchField) {
    view_.DrawSearchBox();
    // Focus is given back after each draw so that typing can go on.
    view_.Edit().SetFocus();
  }
  view_.Present();
}

// ---- One entry's numbers.

void CStateContacterDetail::OnEnter() {
  const auto record = view_.Engine().GetContact(index);
  // A copy, so the numbers stay put while the screen is open even if the engine's book changes. An
  // entry that is gone becomes an empty record, shown as one without numbers. Coming back from the
  // options reads the entry again.
  contact = record ? *record : CONTACT_RECORD{};
  // With one number there is nothing to choose, so it is picked at once. The return keeps Draw
  // from painting over the target screen.
  if (picking && contact.numbers.size() == 1) {
    picked = 1;
    number = contact.numbers[0].number;
    view_.Machine().SetState(target);
    return;
  }
  ResetList(static_cast<int>(contact.numbers.size()));
  picked = 0;
  Draw();
}

// Keeps the selected number however the screen is left, so picked, and not number, tells a choice
// from a cancel. On the single-number path the list was never reset, and the selected row may
// still be the contact list's, say 7; the range check then leaves the number set by OnEnter alone.
void CStateContacterDetail::OnLeave(CState*) {
  if (!contact.numbers.empty() && view_.m_nSelectedRow < static_cast<int>(contact.numbers.size())) {
    number = contact.numbers[static_cast<std::size_t>(view_.m_nSelectedRow)].number;
  }
}

void CStateContacterDetail::OnEvent() {
  if (HandleListAndHangUp()) return;
  const STATE_EVENT& event = view_.Machine().Event();
  CPhoneStates& states = view_.States();
  if (event.code == PHONE_KEY_CALL && !picking && !contact.numbers.empty()) {
    const std::wstring selected = contact.numbers[static_cast<std::size_t>(view_.m_nSelectedRow)].number;
    EnterDialling(view_, &selected, this);
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    if (picking && target) {
      picked = 1;
      view_.Machine().SetState(target);
    } else {
      CStateContacterOptions& options = *states.contacterOptions();
      options.index = index;
      options.contact = contact;
      // Saved now because the options screen uses the view's selected row for its own menu.
      options.numberIndex = view_.m_nSelectedRow;
      options.action = -1;
      options.returnState = this;
      view_.Machine().SetState(&options);
    }
  } else if (event.code == PHONE_KEY_SOFT_RIGHT && returnState) {
    view_.Machine().SetState(returnState);
  }
}

void CStateContacterDetail::Draw() {
  view_.FillBackground();
  view_.DrawTitle(contact.name.c_str(), false);
  if (contact.numbers.empty()) {
    view_.DrawRow(1, Text(253), 0);
    view_.SetSoftKeys(45, 206);
  } else {
    for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
      const CONTACT_NUMBER& n = contact.numbers[static_cast<std::size_t>(view_.m_nTopRow + r)];
      // The type is held to 0 to 4 before 3 is added, so type 2 gives 5 and an unexpected 9 gives
      // 7. The type screen adds the same 3, so a type looks alike in both places.
      view_.DrawRow(r, n.number.c_str(), std::clamp(n.type, 0, 4) + 3);
    }
    view_.SetSoftKeys(picking ? 207 : 45, 206);
  }
  view_.Present();
}

// ---- An entry's options.

void CStateContacterOptions::OnEnter() {
  CBtPhone& engine = view_.Engine();
  CPhoneStates& states = view_.States();
  CStateEditText& nameEntry = *states.nameEntry();
  CStateEditText& numberEntry = *states.numberEntry();
  CStateContacterSelectType& select = *states.contacterSelectType();
  view_.m_nTopRow = 0;
  view_.m_nSelectedRow = 0;
  std::optional<int> message;
  CState* back = returnState;
  // The action tells which job was open when a helper screen was entered, and the flag or answer
  // tells whether it was confirmed. A cancelled job matches no condition, leaves the switch and
  // shows the menu again.
  switch (action) {
    case 0:
      if (numberEntry.accepted && numberEntry.target == this) {
        numberEntry.accepted = 0;
        newNumber = numberEntry.text;
        EnterSelectType(view_, this, &numberEntry);
        return;
      }
      if (select.chosen && select.target == this) {
        select.chosen = 0;
        AddNumberToContact(view_, index, newNumber, select.type);
        action = -1;
        ShowInfo(view_, Text(299), INFO_TIMED, back);
        return;
      }
      break;
    case 1:
      if (numberEntry.accepted && numberEntry.target == this) {
        numberEntry.accepted = 0;
        // The null name leaves the name alone and replaces the number at numberIndex; renaming
        // passes the name with -1 and a null number instead.
        engine.EditContact(index, nullptr, numberIndex, &numberEntry.text);
        message = 304;
      }
      break;
    case 2:
      if (states.info()->answer == 1) {
        // Only an entry with a negative phoneIndex loses just the selected number. Any other is
        // deleted whole, so its message returns to the list instead of to the number screen.
        if (contact.phoneIndex < 0) {
          std::vector<CONTACT_NUMBER> numbers = contact.numbers;
          // Erasing needs a valid position, so an index outside the list removes nothing.
          if (numberIndex >= 0 && numberIndex < static_cast<int>(numbers.size())) {
            numbers.erase(numbers.begin() + numberIndex);
          }
          engine.SetContactNumbers(index, std::move(numbers));
          message = 295;
        } else {
          engine.DeleteContact(index);
          back = states.contacterSearch();
          message = 294;
        }
      }
      break;
    case 3:
      if (nameEntry.accepted && nameEntry.target == this) {
        nameEntry.accepted = 0;
        engine.EditContact(index, &nameEntry.text, -1, nullptr);
        message = 305;
      }
      break;
    case 4:
      if (states.info()->answer == 1) {
        engine.DeleteContact(index);
        CStateContacterSearch& search = *states.contacterSearch();
        // Moves the saved selection up one place, from row 5 to row 4, while row 0 stays where it
        // is.
        search.row = std::max(0, search.row - 1);
        view_.RebuildCallerIndex();
        action = -1;
        ShowInfo(view_, Text(294), INFO_TIMED, &search);
        return;
      }
      break;
    default: break;
  }
  action = -1;
  if (message) {
    view_.RebuildCallerIndex();
    ShowInfo(view_, Text(*message), INFO_TIMED, back);
    return;
  }
  // Shows a change made meanwhile; if the entry cannot be read, the copy already held is kept.
  if (const auto record = engine.GetContact(index)) contact = *record;
  // These counts must match the rows that OnEvent handles and Draw paints: without numbers,
  // changing and deleting a number are left out.
  view_.m_nRowCount = contact.numbers.empty() ? 3 : 5;
  Draw();
}

void CStateContacterOptions::OnEvent() {
  if (HandleListAndHangUp()) return;
  const STATE_EVENT& event = view_.Machine().Event();
  CPhoneStates& states = view_.States();
  if (event.code == PHONE_KEY_SOFT_RIGHT) {
    if (returnState) view_.Machine().SetState(returnState);
    return;
  }
  if (event.code != PHONE_KEY_SOFT_LEFT) return;
  // The two menus below share these jobs but place them differently: renaming is row 1 without
  // numbers and row 3 with them. Each job sets action first, because OnEnter needs it on the way
  // back.
  const auto addNumber = [&] {
    action = 0;
    EnterEditText(view_, *states.numberEntry(), 237, 104, L"", kNumberChars, EDIT_MODE_DIGITS, this, this);
  };
  const auto rename = [&] {
    action = 3;
    EnterEditText(view_, *states.nameEntry(), 256, 104, contact.name, kNameChars, EDIT_MODE_TEXT, this, this);
  };
  const auto askDelete = [&](int what) {
    action = what;
    ShowInfo(view_, Text(301), INFO_YES_NO, this);
  };
  if (contact.numbers.empty()) {
    switch (view_.m_nSelectedRow) {
      case 0: addNumber(); break;
      case 1: rename(); break;
      default: askDelete(4); break;
    }
    return;
  }
  switch (view_.m_nSelectedRow) {
    case 0: addNumber(); break;
    case 1: {
      action = 1;
      const std::wstring current = contact.numbers[static_cast<std::size_t>(numberIndex)].number;
      EnterEditText(view_, *states.numberEntry(), 255, 104, current, kNumberChars, EDIT_MODE_DIGITS, this, this);
      break;
    }
    case 2: askDelete(2); break;
    case 3: rename(); break;
    default: askDelete(4); break;
  }
}

void CStateContacterOptions::Draw() {
  view_.FillBackground();
  view_.DrawTitle(contact.name.c_str(), false);
  if (contact.numbers.empty()) {
    constexpr int kRows[] = {225, 256, 212};
    for (int r = 0; r < 3; ++r) view_.DrawRow(r, Text(kRows[r]), 0);
  } else {
    constexpr int kRows[] = {225, 255, 254, 256, 313};
    for (int r = 0; r < 5; ++r) view_.DrawRow(r, Text(kRows[r]), 0);
  }
  view_.SetSoftKeys(207, 206);
  view_.Present();
}

// ---- Saving a typed or logged number.

void CStateContacterSaveNumber::OnEnter() {
  CPhoneStates& states = view_.States();
  CStateEditText& nameEntry = *states.nameEntry();
  CStateContacterSelectType& select = *states.contacterSelectType();
  CStateContacterSearch& search = *states.contacterSearch();
  ResetList(2);
  // A new entry goes through name and type, an existing one through the contact list and type. The
  // number to save stays in this state throughout, and backing out of a step ends at Draw with the
  // two choices.
  if (action == 0) {
    if (nameEntry.accepted && nameEntry.target == this) {
      nameEntry.accepted = 0;
      newName = nameEntry.text;
      EnterSelectType(view_, this, &nameEntry);
      return;
    }
    if (select.chosen && select.target == this) {
      select.chosen = 0;
      view_.Engine().AddContactNumber(newName, number, select.type, true);
      view_.Engine().SaveLocalContacts();
      view_.RebuildCallerIndex();
      action = -1;
      ShowInfo(view_, Text(299), INFO_TIMED, nullptr);
      return;
    }
  } else if (action == 1) {
    if (search.picked && search.target == this) {
      search.picked = 0;
      // The saved row is turned into a contact index now, while the search text and its results
      // still belong to this pick.
      chosen = search.ContactIndexOfRow(search.row);
      EnterSelectType(view_, this, &search);
      return;
    }
    if (select.chosen && select.target == this) {
      select.chosen = 0;
      AddNumberToContact(view_, chosen, number, select.type);
      action = -1;
      ShowInfo(view_, Text(299), INFO_TIMED, nullptr);
      return;
    }
  }
  Draw();
}

void CStateContacterSaveNumber::OnEvent() {
  if (HandleListAndHangUp()) return;
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.code == PHONE_KEY_SOFT_RIGHT) {
    if (returnState) view_.Machine().SetState(returnState);
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    if (view_.m_nSelectedRow == 0) {
      action = 0;
      newName.clear();
      EnterEditText(view_, *view_.States().nameEntry(), 236, 104, L"", kNameChars, EDIT_MODE_TEXT, this, this);
    } else {
      action = 1;
      chosen = -1;
      EnterContactSearch(view_, 0, SEARCH_PICK_CONTACT, true, this, this);
    }
  }
}

void CStateContacterSaveNumber::Draw() {
  view_.FillBackground();
  view_.DrawTitle(Text(257), false);
  view_.DrawRow(0, Text(258), 0);
  view_.DrawRow(1, Text(259), 0);
  view_.SetSoftKeys(207, 206);
  view_.Present();
}

// ---- A number's type.

void CStateContacterSelectType::OnEnter() {
  ResetList(5);
  chosen = 0;
  Draw();
}

void CStateContacterSelectType::OnEvent() {
  if (HandleListAndHangUp()) return;
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.code == PHONE_KEY_SOFT_LEFT) {
    // Both fields are set before the switch, because the target's OnEnter reads them.
    chosen = 1;
    type = view_.m_nSelectedRow;
    view_.Machine().SetState(target);
  } else if (event.code == PHONE_KEY_SOFT_RIGHT && returnState) {
    view_.Machine().SetState(returnState);
  }
}

void CStateContacterSelectType::Draw() {
  view_.FillBackground();
  view_.DrawTitle(Text(264), false);
  // The row number is stored as the type, so the order of these labels cannot change without
  // changing the meaning of saved numbers. Row 2 shows text 267 and passes 5.
  for (int r = 0; r < 5; ++r) view_.DrawRow(r, Text(265 + r), r + 3);
  view_.SetSoftKeys(207, 206);
  view_.Present();
}
