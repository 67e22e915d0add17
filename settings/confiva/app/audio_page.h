// CAudioPage: the audio page. Value mode shows level rows and the balance graph, each step sent to
// Manager; preset mode lists four adjustment rows stepped with - and +. The rules live in
// vemo::confiva::AudioSettings; the page draws them and turns taps into them.
#pragma once

#include <confiva/audio_settings.h>
#include <gui/cool_button.h>
#include <gui/cool_tab_ctrl.h>
#include <mfc/gdiobj.h>

#include "balance_graph.h"
#include "confiva_page.h"
#include "level_bar.h"

#include <array>
#include <memory>

// A level row (bass, middle, treble, loudness): its buttons and bar.
struct CAudioItem {
  int kind = 0;
  CRect rect;
  CCoolButton plus;
  CCoolButton minus;
  CLevelBar bar;
};

// Fade or balance: its two buttons; both share the page's graph.
struct CBalanceItem {
  int kind = 0;
  CCoolButton up;
  CCoolButton down;
};

class CAudioPage : public CConfivaPage {
 public:
  explicit CAudioPage(vemo::confiva::IConfivaHost& host);
  ~CAudioPage() override;

  BOOL OnInitDialog() override;
  void LoadSkin() override;
  // A value report from Manager (code 1000).
  void OnAudioValue(LPARAM report);

  const vemo::confiva::AudioSettings& Settings() const { return *settings_; }
  // Where a level row's bar lies (page coordinates), for the tests and the benchmark.
  const CLevelBar* Bar(int kind) const;
  const CBalanceGraph& Graph() const { return m_Graph; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void DrawPage(CDC& dc) override;
  void OnStep(UINT id);
  void OnPresetMinus();
  void OnPresetPlus();
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnTabActivate(WPARAM shown, LPARAM);
  void OnDestroy();

 private:
  void CreateButton(CCoolButton& button, const wchar_t* text, const CRect& rect, UINT id);
  void UpdateRow(int kind);
  void DrawValueMode(CDC& dc);
  void DrawPresetMode(CDC& dc);

  vemo::confiva::IConfivaHost& host_;
  std::unique_ptr<vemo::confiva::AudioSettings> settings_;
  CFont m_Font;
  std::array<CAudioItem, 4> m_Items;
  int m_nItems = 0;
  CBalanceItem m_Fade;
  CBalanceItem m_Balance;
  CBalanceGraph m_Graph;
  CCoolButton m_btnMinus;
  CCoolButton m_btnPlus;
};
