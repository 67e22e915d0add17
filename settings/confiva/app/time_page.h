// CTimePage: the date, time and zone page. Steps and apply follow vemo::confiva::TimeSettings; the
// page shows the fields and the zone list and tells Manager on closing that the clock was set.
#pragma once

#include <confiva/confiva_host.h>
#include <confiva/time_settings.h>
#include <gui/cool_button.h>
#include <gui/cool_static.h>
#include <mfc/combobox.h>
#include <mfc/gdiobj.h>

#include "confiva_page.h"

#include <array>
#include <memory>

class CTimePage : public CConfivaPage {
 public:
  explicit CTimePage(vemo::confiva::IConfivaHost& host);
  ~CTimePage() override;

  BOOL OnInitDialog() override;
  void LoadSkin() override;
  const vemo::confiva::TimeSettings& Settings() const { return *settings_; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void DrawPage(CDC& dc) override;
  void OnStep(UINT id);
  void OnApply();
  void OnClockKey(UINT id);
  void OnZoneChanged();
  void OnTimer(UINT_PTR id);
  void OnDestroy();

 private:
  void ShowTime();
  void FillZoneList();

  vemo::confiva::IConfivaHost& host_;
  std::unique_ptr<vemo::confiva::TimeSettings> settings_;
  CFont m_LabelFont;
  CFont m_FieldFont;
  CFont m_ButtonFont;
  std::array<CCoolStatic, 3> m_Labels;
  std::array<CCoolStatic, 5> m_Fields;
  std::array<CCoolButton, 10> m_Steps;
  CCoolButton m_btnApply;
  std::array<CCoolButton, 3> m_ClockKeys;
  CComboBox m_ZoneList;
};
