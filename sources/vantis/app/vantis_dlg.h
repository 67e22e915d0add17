// CVantisDlg: Vantis's screen over the interface box's player on the receiver's frame link. The box
// is asked for its status each time and answers mode commands only in its next status.
#pragma once

#include <sources/player_dlg.h>

#include "vantis/box_player.h"

#include <string>

class CVantisDlg : public CPlayerDlg {
 public:
  explicit CVantisDlg(std::string portName = "COM5:");

 protected:
  IPlayerModel& Player() override { return m_Player; }
  const IPlayerModel& Player() const override { return m_Player; }
  void ConnectPlayer(std::function<void(UINT, WPARAM, LPARAM)> post, std::function<void(DWORD)> toManager) override;
  // The link thread tells Manager once it runs.
  void OpenPlayer(const std::string& portName) override { m_Player.Open(portName); }
  void ClosePlayer() override { m_Player.Close(); }
  void OnClosing() override { m_Player.Close(); }
  void OnTrackChanged() override;
  MODES Modes() const override;
  void OnModeChosen(const vemo::sources::MenuRow& row) override;
  // The icons follow the box's answer, which the redraw that follows reads.
  void OnModeDue(vemo::sources::PlayMode) override {}

 private:
  vemo::vantis::CBoxPlayer m_Player;
};
