// CDockelDlg: Dockel's screen over the link to the dock, which is also its player model. The link
// reports itself through notifications that it turns off around every request sequence.
#pragma once

#include <sources/player_dlg.h>

#include "dockel/accessory_link.h"

#include <string>

class CDockelDlg : public CPlayerDlg {
 public:
  // portName: "COM5:" on the unit.
  explicit CDockelDlg(std::string portName = "COM5:");

 protected:
  IPlayerModel& Player() override { return m_Link; }
  const IPlayerModel& Player() const override { return m_Link; }
  void ConnectPlayer(std::function<void(UINT, WPARAM, LPARAM)> post, std::function<void(DWORD)> toManager) override;
  void OpenPlayer(const std::string& portName) override;
  void ClosePlayer() override { m_Link.Close(); }
  void OnTrackChanged() override;
  void OnBrowserTimedOut() override { m_Link.EnableNotifications(); }
  MODES Modes() const override;
  void OnModeChosen(const vemo::sources::MenuRow& row) override;
  void OnModeDue(vemo::sources::PlayMode mode) override;

 private:
  vemo::dockel::CAccessoryLink m_Link;
  // The dock is set only when the mode's timer fires, to the last choice made.
  std::uint8_t m_nShuffleChoice = 0;
  std::uint8_t m_nRepeatChoice = 0;
};
