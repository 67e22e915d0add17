/*
 * Passes the player dialog's hooks on to the accessory link. A menu choice is only stored here;
 * the dock is told when the mode comes due, so of several quick choices just the last one is sent.
 * A track change makes the link ask for the track and the play status again.
 */
#include "dockel_dlg.h"

#include <core/vemocore.h>

#include "dockel_layout.h"

using vemo::sources::MenuRow;
using vemo::sources::PlayMode;

CDockelDlg::CDockelDlg(std::string portName) : CPlayerDlg(vemo::dockel::kScreen, std::move(portName)) {}

void CDockelDlg::ConnectPlayer(std::function<void(UINT, WPARAM, LPARAM)> post, std::function<void(DWORD)> toManager) {
  m_Link.SetParts({std::move(post), std::move(toManager)});
}

void CDockelDlg::OpenPlayer(const std::string& portName) {
  // Manager hears of the dock only when its port is really there.
  if (m_Link.Open(portName) == 0) {
    CVemoCore::SendAppMsg(APP_ID_MANAGER, APP_ID_PLAYER_DOCK, CORE_CMD_ACCESSORY_ON);
  }
}

void CDockelDlg::OnTrackChanged() {
  // Off first, so that a notification is less likely to arrive in place of a reply below.
  m_Link.DisableNotifications();
  m_Link.RefreshTrackInfo();
  m_Link.RefreshPlayStatus();
}

CPlayerDlg::MODES CDockelDlg::Modes() const {
  const vemo::dockel::ACCESSORY_STATE s = m_Link.GetState();
  return {s.shuffle, s.repeat};
}

void CDockelDlg::OnModeChosen(const MenuRow& row) {
  (row.mode == PlayMode::kShuffle ? m_nShuffleChoice : m_nRepeatChoice) = row.value;
}

void CDockelDlg::OnModeDue(PlayMode mode) {
  if (mode == PlayMode::kShuffle) {
    m_Link.SetShuffle(m_nShuffleChoice);
  } else {
    m_Link.SetRepeat(m_nRepeatChoice);
  }
}
