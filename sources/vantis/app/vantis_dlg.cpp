/*
 * Ties the shared player dialog to the box player: callbacks go in, a track change re-reads texts
 * and status, and menu rows go out as one-byte mode commands.
 */
#include "vantis_dlg.h"

#include "vantis_layout.h"

using namespace vemo::vantis;
using vemo::sources::MenuRow;
using vemo::sources::PlayMode;

CVantisDlg::CVantisDlg(std::string portName) : CPlayerDlg(kScreen, std::move(portName)) {}

void CVantisDlg::ConnectPlayer(std::function<void(UINT, WPARAM, LPARAM)> post, std::function<void(DWORD)> toManager) {
  m_Player.SetOwner(std::move(post), std::move(toManager));
}

void CVantisDlg::OnTrackChanged() {
  m_Player.RefreshTrackInfo();
  m_Player.RefreshStatus();
}

CPlayerDlg::MODES CVantisDlg::Modes() const {
  // Any nonzero mode byte is reported as 1.
  return {static_cast<std::uint8_t>(m_Player.IsShuffle() != 0), static_cast<std::uint8_t>(m_Player.IsRepeat() != 0)};
}

void CVantisDlg::OnModeChosen(const MenuRow& row) {
  // Every mode other than shuffle is sent as repeat; a repeat row with value 1 sends 0x12, with 0
  // sends 0x13.
  if (row.mode == PlayMode::kShuffle) {
    m_Player.SendModeCommand(row.value ? kShuffleOn : kShuffleOff);
  } else {
    m_Player.SendModeCommand(row.value ? kRepeatOn : kRepeatOff);
  }
}
