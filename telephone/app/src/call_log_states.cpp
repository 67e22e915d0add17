/*
 * Shows the call log: a menu of three lists, each list grouped by caller, and for a group its
 * options and its single calls. The groups live in the view and are built by the list screen; the
 * options and calls screens refer to one by its position, so the groups must not be rebuilt while
 * either is open. Deleting takes two visits to a state: a key sets `action` and asks a yes/no
 * question, and the OnEnter that follows the answer does the work. Missed calls carry values that
 * add up to the view's missed count, which falls as they are viewed or deleted.
 */
#include "call_log_states.h"

#include <mfc/format.h>
#include <skins/vemo_skins.h>

#include <algorithm>
#include <functional>

#include "phone_states.h"
#include "phone_view.h"

namespace {

// Indexed by list number, 0 to 2, which is also the row in the menu.
constexpr int kListNames[] = {244, 245, 246};

// The number of a group's first call, when it has one.
std::optional<std::wstring> FirstNumber(CPhoneView& view, int list, int group) {
  const CALL_GROUP* calls = view.GetCallGroup(group);
  if (!calls || calls->count <= 0) return std::nullopt;
  const auto call = view.Engine().GetCallEntry(calls->index[0], list);
  if (!call) return std::nullopt;
  return call->number;
}

// Missed calls looked at no longer count.
void LowerMissedCount(CPhoneView& view, CALL_GROUP& group) {
  // With 5 missed calls and a group total of 3, 2 remain. The total is then zeroed, so viewing a
  // group and deleting it afterwards does not subtract it twice.
  view.m_nMissedCalls = std::max(0, view.m_nMissedCalls - group.total);
  group.total = 0;
}

}  // namespace

void EnterCallRegList(CPhoneView& view, int list, CState* returnState) {
  CStateCallRegList& state = *view.States().callRegList();
  state.list = list;
  state.returnState = returnState;
  // Last, because entering the state already reads `list` and `returnState`.
  view.Machine().SetState(&state);
}

// ---- The menu.

void CStateCallReg::OnEnter() {
  ResetList(4);
  Draw();
}

void CStateCallReg::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CPhoneStates& states = view_.States();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
  } else if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(states.main());
  } else if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(states.functionList());
  } else if (event.type == PHONE_EVENT_KEY && event.code == PHONE_KEY_SOFT_LEFT) {
    if (view_.m_nSelectedRow < 3) {
      EnterCallRegList(view_, view_.m_nSelectedRow, this);
    } else {
      // Cleared before entering, since that screen takes a set `action` together with a "yes" in
      // the info state as an order to delete.
      states.callRegDeleteAll()->action = -1;
      view_.Machine().SetState(states.callRegDeleteAll());
    }
  }
}

void CStateCallReg::Draw() {
  constexpr int kRows[] = {244, 245, 246, 247};
  DrawMenu(223, kRows, 4);
}

// ---- A list grouped by caller.

void CStateCallRegList::OnEnter() {
  CBtPhone& engine = view_.Engine();
  // Refreshes the list from the phone where that is possible. A running contacts download, or one
  // of another list, sends the user back with a message; a running download of this same list just
  // shows what is there so far. With nothing running and a phone connected, this list is
  // requested.
  if (engine.SupportsDownload()) {
    if (engine.IsContactsDownloading()) {
      ShowInfo(view_, Text(522), INFO_TIMED, returnState);
    } else if (engine.IsCallListDownloading()) {
      const int fetching = engine.GetDownloadingList();
      // List 1 being fetched gives text 524; the clamp keeps the text within 523 to 525 whatever
      // the engine reports.
      if (fetching != list) ShowInfo(view_, Text(523 + std::clamp(fetching, 0, 2)), INFO_TIMED, returnState);
    } else if (engine.IsConnected()) {
      const int previous = engine.GetDownloadingList();
      engine.SetContactsDownloading(false);
      // Marked as downloading before the request goes out; if the request fails, the mark is taken
      // back and the earlier list number restored.
      engine.SetCallListDownloading(true, list);
      if (engine.RequestCallList(list)) {
        ::PostMessage(view_.MainWindow(), WM_PHONE_EVENT, PHONE_EVENT_DOWNLOAD_STARTED, 0);
      } else {
        engine.SetCallListDownloading(false, previous);
      }
    }
  }
  // ShowInfo has made another state current; going on would reset the view's shared rows and paint
  // over the message.
  if (view_.Machine().Current() != this) return;  // a message is shown instead
  ShowGroups();
}

void CStateCallRegList::ShowGroups() {
  view_.BuildCallGroups(list);
  ResetList(view_.GetCallGroupCount());
  Draw();
}

void CStateCallRegList::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CPhoneStates& states = view_.States();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
  } else if (event.type == PHONE_EVENT_TIMER && event.code == TIMER_DOWNLOAD_WATCHDOG) {
    // Calls may have arrived since the last tick, so the groups are built again. The list is not
    // reset as on entry, which leaves the selection where the user put it.
    view_.BuildCallGroups(list);
    view_.m_nRowCount = view_.GetCallGroupCount();
    view_.ClampTopRow();
    Draw();
  } else if (event.type == PHONE_EVENT_KEY) {
    if (event.code == PHONE_KEY_CALL) {
      // An empty list or a call that is gone gives no number, and the key does nothing. The number
      // is a local, so the pointer holds only during this call.
      if (const auto number = FirstNumber(view_, list, view_.m_nSelectedRow)) EnterDialling(view_, &*number, this);
    } else if (event.code == PHONE_KEY_HANGUP) {
      view_.Machine().SetState(states.main());
    } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
      if (returnState) view_.Machine().SetState(returnState);
    } else if (event.code == PHONE_KEY_SOFT_LEFT && view_.m_nRowCount > 0) {
      CStateCallRegOptions& options = *states.callRegOptions();
      options.list = list;
      // A position in the view's groups, good until the list screen builds them anew.
      options.group = view_.m_nSelectedRow;
      options.action = -1;
      view_.Machine().SetState(&options);
    }
  }
}

void CStateCallRegList::Draw() {
  view_.FillBackground();
  if (view_.m_nRowCount == 0) {
    view_.DrawTitle(Text(kListNames[list]), false);
    view_.DrawRow(1, Text(250), 0);
    view_.SetSoftKeys(-1, 206);
  } else {
    const std::wstring title = mfc::Format(std::wstring_view(L"%s %d/%d"), Text(kListNames[list]),
                                           view_.m_nSelectedRow + 1, view_.m_nRowCount);
    view_.DrawTitle(title.c_str(), false);
    for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
      const CALL_GROUP* group = view_.GetCallGroup(view_.m_nTopRow + r);
      // A group of missed calls keeps its own icon until its total drops to 0, that is, until its
      // calls have been viewed.
      const bool unseen = list == CALL_LIST_MISSED && group->total > 0;
      view_.DrawRow(r, group->name.c_str(), unseen ? 8 : 9);
    }
    view_.SetSoftKeys(45, 206);
  }
  view_.Present();
}

// ---- A group's options.

void CStateCallRegOptions::OnEnter() {
  ResetList(3);
  CALL_GROUP* calls = view_.GetCallGroup(group);
  // True only on the way back from the delete question. The info state's answer alone is not
  // enough, as it may belong to another question; `action` shows that this screen asked.
  if (action == 1 && view_.States().info()->answer == 1 && calls) {
    // Highest position first, so the positions still to go stay valid.
    std::vector<int> positions(calls->index.begin(), calls->index.begin() + calls->count);
    // With calls 2, 5 and 7, deleting 2 first would move the others to 4 and 6, and the wrong ones
    // would go next.
    std::sort(positions.begin(), positions.end(), std::greater<>());
    for (const int position : positions) view_.Engine().DeleteCallEntry(position, list);
    view_.Engine().SaveCallLog();
    if (list == CALL_LIST_MISSED) LowerMissedCount(view_, *calls);
    // The group's indexes now point at deleted or other calls; with a count of 0 none of them is
    // used before the list screen rebuilds the groups.
    calls->count = 0;
    action = -1;
    ShowInfo(view_, Text(297), INFO_TIMED, view_.States().callRegList());
    return;
  }
  // Reached after a "no" as well, so a refused question is forgotten.
  action = -1;
  Draw();
}

void CStateCallRegOptions::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  CPhoneStates& states = view_.States();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
    return;
  }
  if (event.type != PHONE_EVENT_KEY) return;
  if (event.code == PHONE_KEY_CALL) {
    if (const auto number = FirstNumber(view_, list, group)) EnterDialling(view_, &*number, this);
  } else if (event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(states.main());
  } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(states.callRegList());
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    if (view_.m_nSelectedRow == 0) {
      CStateCallRegView& calls = *states.callRegView();
      calls.list = list;
      calls.group = group;
      calls.returnState = this;
      view_.Machine().SetState(&calls);
    } else if (view_.m_nSelectedRow == 1) {
      // Marks the question as this screen's own; the deleting happens in OnEnter once it is
      // answered with yes.
      action = 1;
      ShowInfo(view_, Text(301), INFO_YES_NO, this);
    } else if (const auto number = FirstNumber(view_, list, group)) {
      EnterSaveNumber(view_, *number, this);
    }
  }
}

void CStateCallRegOptions::Draw() {
  view_.FillBackground();
  const CALL_GROUP* calls = view_.GetCallGroup(group);
  view_.DrawTitle(calls ? calls->name.c_str() : L"", false);
  view_.DrawRow(0, Text(213), 0);
  view_.DrawRow(1, Text(212), 0);
  view_.DrawRow(2, Text(251), 0);
  view_.SetSoftKeys(207, 206);
  view_.Present();
}

// ---- A group's calls.

void CStateCallRegView::OnEnter() {
  CALL_GROUP* calls = view_.GetCallGroup(group);
  if (calls && list == CALL_LIST_MISSED) {
    // Opening the group counts as having seen its calls. Their stored values are set to 0 as well,
    // or the next grouping would add them up and mark the group as unseen again.
    LowerMissedCount(view_, *calls);
    for (int i = 0; i < calls->count; ++i) view_.Engine().SetCallValue(calls->index[i], list, 0);
  }
  ResetList(calls ? calls->count : 0);
  Draw();
}

void CStateCallRegView::OnLeave(CState*) {
  // The zeroed values are saved once here, however the screen is left.
  if (list == CALL_LIST_MISSED) view_.Engine().SaveCallLog();
}

void CStateCallRegView::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
    return;
  }
  if (event.type != PHONE_EVENT_KEY) return;
  if (event.code == PHONE_KEY_CALL) {
    const CALL_GROUP* calls = view_.GetCallGroup(group);
    // An empty group still has row 0 selected, so the row is checked against the count before the
    // index is read.
    if (calls && view_.m_nSelectedRow < calls->count) {
      if (const auto call = view_.Engine().GetCallEntry(calls->index[view_.m_nSelectedRow], list)) {
        EnterDialling(view_, &call->number, this);
      }
    }
  } else if (event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(view_.States().main());
  } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
    if (returnState) view_.Machine().SetState(returnState);
  }
}

void CStateCallRegView::Draw() {
  view_.FillBackground();
  const CALL_GROUP* calls = view_.GetCallGroup(group);
  const std::wstring title = mfc::Format(std::wstring_view(L"%s %d/%d"), calls ? calls->name.c_str() : L"",
                                         view_.m_nSelectedRow + 1, view_.m_nRowCount);
  view_.DrawTitle(title.c_str(), false);
  for (int r = 0; calls && r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
    const auto call = view_.Engine().GetCallEntry(calls->index[view_.m_nTopRow + r], list);
    view_.DrawRow(r, call ? call->time.c_str() : L"", 0);
  }
  view_.SetSoftKeys(-1, 206);
  view_.Present();
}

// ---- Deleting whole lists.

void CStateCallRegDeleteAll::OnEnter() {
  ResetList(4);
  // As with a group's options, `action` proves that the answer belongs to this screen's question.
  if (action != -1 && view_.States().info()->answer == 1) {
    CBtPhone& engine = view_.Engine();
    if (action == 0) {
      for (int list = 0; list < 3; ++list) engine.ClearCallList(list);
    } else {
      // Row 0 stands for all the lists, so rows 1 to 3 are lists 0 to 2: row 2 clears list 1.
      engine.ClearCallList(action - 1);
    }
    // Both choices clear list 0, and no missed calls are left to count.
    if (action == 0 || action == 1) view_.m_nMissedCalls = 0;
    engine.SaveCallLog();
    action = -1;
    ShowInfo(view_, Text(297), INFO_TIMED, this);
    return;
  }
  action = -1;
  Draw();
}

void CStateCallRegDeleteAll::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type == PHONE_EVENT_LIST) {
    Draw();
    return;
  }
  if (event.type != PHONE_EVENT_KEY) return;
  if (event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(view_.States().main());
  } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.Machine().SetState(view_.States().callReg());
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    // Remembered across the question, as the selection is reset on the way back.
    action = view_.m_nSelectedRow;
    constexpr int kWhat[] = {223, 244, 245, 246};
    ShowInfo(view_, mfc::Format(std::wstring_view(Text(325)), Text(kWhat[action])), INFO_YES_NO, this);
  }
}

void CStateCallRegDeleteAll::Draw() {
  // The order gives `action` its meaning: everything first, then the lists by number.
  constexpr int kRows[] = {249, 244, 245, 246};
  DrawMenu(248, kRows, 4);
}
