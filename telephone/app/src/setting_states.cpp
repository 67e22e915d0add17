/*
 * Runs the settings screens on the view's shared list model. OnEnter sets the row count and
 * selection, list moves change m_nSelectedRow, and OnEvent acts on that row when the left soft key
 * is pressed. Navigate handles what the screens have in common, but screens with a preview must
 * look at list events before calling it. Choices go into the view's Settings and last through
 * SaveSettings. Most screens draw into the back buffer and finish with Present.
 */
#include "setting_states.h"

#include <mfc/format.h>
#include <skins/vemo_skins.h>

#include "phone_states.h"
#include "phone_view.h"

namespace {

// The list screens of the settings: list moves, hang-up, and the right key back to `back`. True when
// the event was one of these.
bool Navigate(CPhoneView& view, CState& self, CState* back) {
  // Also returns true for events that are not keys. After a false result the callers can therefore
  // compare the code without checking the event type.
  if (self.HandleListAndHangUp()) return true;
  if (view.Machine().Event().code != PHONE_KEY_SOFT_RIGHT) return false;
  view.Machine().SetState(back);
  return true;
}

std::wstring CountedTitle(int id, const CPhoneView& view) {
  // Rows count from 0 but are shown from 1: row 0 of 5 gives "1/5".
  return mfc::Format(std::wstring_view(L"%s %d/%d"), Text(id), view.m_nSelectedRow + 1, view.m_nRowCount);
}

}  // namespace

void CStateSetting::OnEnter() {
  ResetList(4, 0);
  Draw();
}

void CStateSetting::OnEvent() {
  if (Navigate(view_, *this, view_.States().functionList())) return;
  if (view_.Machine().Event().code != PHONE_KEY_SOFT_LEFT) return;
  CPhoneStates& states = view_.States();
  // Indexed by the selected row, so the order must match kRows in Draw and the length must match
  // the 4 given to ResetList.
  CState* const kNext[] = {states.settingTone(), states.settingWallpaper(), states.settingColor(),
                           states.settingSysInfo()};
  view_.Machine().SetState(kNext[view_.m_nSelectedRow]);
}

void CStateSetting::Draw() {
  constexpr int kRows[] = {270, 271, 272, 273};
  DrawMenu(216, kRows, 4);
}

void CStateSettingTone::OnEnter() {
  ResetList(3, 0);
  Draw();
}

void CStateSettingTone::OnEvent() {
  if (Navigate(view_, *this, view_.States().setting())) return;
  if (view_.Machine().Event().code != PHONE_KEY_SOFT_LEFT) return;
  if (view_.m_nSelectedRow == 0) {
    // Set before SetState, because the list's OnEnter loads its tones by this value.
    view_.States().settingToneList()->sms = 0;
    view_.Machine().SetState(view_.States().settingToneList());
  } else if (view_.m_nSelectedRow == 1) {
    // Takes effect at once and stays on this screen. The third row is blank, and selecting it does
    // nothing.
    view_.Settings().silent = !view_.Settings().silent;
    Draw();
    view_.SaveSettings();
  }
}

void CStateSettingTone::OnLeave(CState*) { view_.StopRing(); }

void CStateSettingTone::Draw() {
  view_.FillBackground();
  view_.DrawTitle(Text(270), false);
  view_.DrawRow(0, Text(274), 0);
  view_.DrawRow(1, Text(view_.Settings().silent ? 279 : 278), 0);
  view_.DrawRow(2, L"", 0);
  view_.SetSoftKeys(207, 206);
  view_.Present();
}

void CStateSettingToneList::PlaySelected() {
  // Plays nothing if the row has no tone, as in an empty list.
  if (const std::wstring* name = view_.GetToneName(view_.m_nSelectedRow)) view_.PlayRing(*name, sms != 0, false);
}

void CStateSettingToneList::OnEnter() {
  // Loads first, since GetToneCount below sizes the list. The selection starts at the first tone,
  // not at the saved one.
  view_.LoadToneList(sms != 0);
  ResetList(view_.GetToneCount(), 0);
  PlaySelected();
  Draw();
}

void CStateSettingToneList::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  // Taken before Navigate, which would use up the list move without playing the newly selected
  // tone.
  if (event.type == PHONE_EVENT_LIST) {
    PlaySelected();
    Draw();
    return;
  }
  if (Navigate(view_, *this, view_.States().settingTone())) return;
  if (event.code != PHONE_KEY_SOFT_LEFT) return;
  // With no tone to choose, nothing is saved and the key just leads back.
  if (const std::wstring* name = view_.GetToneName(view_.m_nSelectedRow)) {
    (sms ? view_.Settings().smsTone : view_.Settings().ringTone) = *name;
    view_.SaveSettings();
  }
  view_.Machine().SetState(view_.States().settingTone());
}

void CStateSettingToneList::OnLeave(CState*) { view_.StopRing(); }

void CStateSettingToneList::Draw() {
  view_.FillBackground();
  if (view_.m_nRowCount == 0) {
    view_.DrawTitle(Text(280), false);
    view_.DrawRow(1, Text(281), 0);
    view_.SetSoftKeys(-1, 206);
  } else {
    view_.DrawTitle(CountedTitle(280, view_).c_str(), false);
    // Stops at the end of the page or of the list: with 7 visible rows, top row 5 and 9 tones, it
    // draws four rows, tones 5 to 8.
    for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
      view_.DrawRow(r, view_.GetToneName(view_.m_nTopRow + r)->c_str(), 0);
    }
    view_.SetSoftKeys(207, 206);
  }
  view_.Present();
}

void CStateSettingWallpaper::OnEnter() {
  // Opens on the wallpaper in use.
  ResetList(view_.Wallpapers().GetCount(), view_.Settings().wallpaper);
  Draw();
}

void CStateSettingWallpaper::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type == PHONE_EVENT_LIST) {
    // Loads the picture as a preview only; the setting stays as it was.
    view_.Wallpapers().Load(view_.m_nSelectedRow);
    Draw();
    return;
  }
  if (Navigate(view_, *this, view_.States().setting())) return;
  if (event.code != PHONE_KEY_SOFT_LEFT || view_.m_nRowCount == 0) return;
  // Must be stored before SetState: OnLeave reloads whatever the setting holds and would otherwise
  // undo the choice.
  view_.Settings().wallpaper = view_.m_nSelectedRow;
  view_.SaveSettings();
  view_.Machine().SetState(view_.States().main());
}

void CStateSettingWallpaper::OnLeave(CState*) {
  // A preview that was not chosen disappears.
  view_.Wallpapers().Load(view_.Settings().wallpaper);
}

void CStateSettingWallpaper::Draw() {
  view_.DrawWallpaper();
  if (view_.m_nRowCount == 0) {
    view_.DrawRow(1, Text(281), 0);
    view_.SetSoftKeys(-1, 206);
  } else {
    view_.DrawTitle(CountedTitle(282, view_).c_str(), false);
    for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
      view_.DrawRow(r, view_.Wallpapers().GetName(view_.m_nTopRow + r).c_str(), 0);
    }
    view_.SetSoftKeys(207, 206);
  }
  view_.Present();
}

void CStateSettingColor::OnEnter() {
  // Set before Draw, which colours the whole screen by it.
  previewed = view_.Settings().colourScheme;
  ResetList(kColourSchemeCount, previewed);
  Draw();
}

void CStateSettingColor::OnEvent() {
  const STATE_EVENT& event = view_.Machine().Event();
  if (event.type == PHONE_EVENT_LIST) {
    previewed = view_.m_nSelectedRow;
    Draw();
    return;
  }
  // The keys are handled here and not by Navigate, because the right key has to put the saved
  // colours back before it leaves.
  if (event.type != PHONE_EVENT_KEY) return;
  CPhoneStates& states = view_.States();
  if (event.code == PHONE_KEY_HANGUP) {
    view_.Machine().SetState(states.main());
  } else if (event.code == PHONE_KEY_SOFT_LEFT) {
    view_.SetColourScheme(previewed);
    view_.Settings().colourScheme = previewed;
    view_.SaveSettings();
    view_.Machine().SetState(states.setting());
  } else if (event.code == PHONE_KEY_SOFT_RIGHT) {
    view_.SetColourScheme(view_.Settings().colourScheme);
    view_.Machine().SetState(states.setting());
  }
}

// Switches the view's scheme while drawing: the previewed one for the frame, then each row's own,
// then the previewed one again so that it stays in force afterwards.
void CStateSettingColor::Draw() {
  view_.SetColourScheme(previewed);
  view_.FillBackground();
  view_.DrawTitle(Text(293), false);
  view_.SetSoftKeys(207, 206);
  for (int r = 0; r < view_.m_nVisibleRows && view_.m_nTopRow + r < view_.m_nRowCount; ++r) {
    const int scheme = view_.m_nTopRow + r;
    view_.SetColourScheme(scheme);
    // Each row stands on its own scheme's background.
    RECT row{3, 52 + 52 * r, 397, 104 + 52 * r};
    // Rows are 52 high and start at y = 52, so row 2 fills 156 to 208.
    view_.BufferDC()->FillSolidRect(&row, view_.BackColour());
    // The scheme names have consecutive text ids: scheme 1 is text 289.
    view_.DrawRow(r, Text(288 + scheme), 0);
  }
  view_.SetColourScheme(previewed);
  view_.Present();
}

void CStateSettingSysInfo::OnEvent() { Navigate(view_, *this, view_.States().setting()); }

void CStateSettingSysInfo::Draw() {
  // ResetList is not called here, so the count left by the settings menu would otherwise remain.
  view_.m_nRowCount = 0;
  view_.FillBackground();
  view_.DrawTitle(Text(273), false);
  view_.DrawCentreText(view_.Engine().GetVersionText().c_str());
  view_.SetSoftKeys(-1, 206);
  view_.Present();
}
