/*
 * Shows the sound settings in one of two layouts, chosen by the mode of settings_: level rows with
 * bars plus a fade and balance graph, or four preset rows with a minus and a plus button. Taps go
 * to settings_; when a step succeeds or a report names a kind, UpdateRow copies that row's maximum
 * and value into its bar or the graph and invalidates the area. OnInitDialog creates settings_, so
 * it has to run before LoadSkin, drawing and the input handlers. OnDestroy saves the settings.
 */
#include "audio_page.h"

#include <core/core_cmd.h>
#include <gdi/gdi.h>
#include <gui/draw.h>
#include <skins/vemo_skins.h>

#include "box_rect.h"
#include "layout.h"

namespace layout = vemo::confiva::layout;
using vemo::confiva::AudioMode;

namespace {

// The index is the slot, which picks both the layout box and the pair of button ids. The first
// four entries of kKindOfPair in OnStep must keep the same order, or a button would step another
// row.
constexpr int kLevelKinds[4] = {AUDIO_BASS, AUDIO_MIDDLE, AUDIO_TREBLE, AUDIO_LOUDNESS};

// Gives 0 for a kind that g_aAudioItems does not list.
int TextIdOf(int kind) {
  for (const AUDIO_ITEM_DESC& desc : g_aAudioItems) {
    if (desc.kind == kind) return desc.textId;
  }
  return 0;
}

}  // namespace

CAudioPage::CAudioPage(vemo::confiva::IConfivaHost& host) : CConfivaPage(130), host_(host) {}

CAudioPage::~CAudioPage() = default;

const CMessageMap& CAudioPage::GetThisMessageMap() {
  static const CMessageMap map{
      &CConfivaPage::GetThisMessageMap(),
      {
          On::CommandRange<&CAudioPage::OnStep>(layout::kIdFirstLevelButton, layout::kIdBalanceDown),
          On::Command<&CAudioPage::OnPresetMinus>(layout::kIdPresetMinus),
          On::Command<&CAudioPage::OnPresetPlus>(layout::kIdPresetPlus),
          On::LButtonDown<&CAudioPage::OnLButtonDown>(),
          On::Message<&CAudioPage::OnTabActivate>(WM_TABPAGE_ACTIVATE),
          On::Destroy<&CAudioPage::OnDestroy>(),
      }};
  return map;
}

// m_Font has to be created before the first call, as each button is given it here. The colours are
// only a start: LoadSkin replaces the background and text colours with those of the skin.
void CAudioPage::CreateButton(CCoolButton& button, const wchar_t* text, const CRect& rect, UINT id) {
  button.Create(text, WS_CHILD | WS_VISIBLE, rect, this, id);
  button.SetCBStyle(CBSTYLE_3DBORDER | CBSTYLE_HOLDREPEAT);
  button.SetBkColor(layout::kButtonBackground);
  button.SetTextColor(RGB(255, 255, 255));
  button.SetFont(&m_Font);
}

BOOL CAudioPage::OnInitDialog() {
  CConfivaPage::OnInitDialog();
  m_Font.CreateFont(35, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
  const std::wstring version = host_.GetStrParam(L"mcu_version", vemo::confiva::kMcuVersionChars);
  settings_ = std::make_unique<vemo::confiva::AudioSettings>(host_, version);

  CreateButton(m_btnMinus, L"-", RectOf(layout::kPresetMinus), layout::kIdPresetMinus);
  CreateButton(m_btnPlus, settings_->PlusCaption(), RectOf(layout::kPresetPlus), layout::kIdPresetPlus);
  // Both preset buttons exist in either mode and are merely hidden in value mode. In preset mode
  // the set-up ends here, so m_nItems stays 0 and the level, fade and balance buttons have no
  // window.
  if (settings_->Mode() != AudioMode::kValue) return FALSE;
  m_btnMinus.ShowWindow(SW_HIDE);
  m_btnPlus.ShowWindow(SW_HIDE);

  for (int slot = 0; slot < 4; ++slot) {
    const int kind = kLevelKinds[slot];
    const vemo::confiva::AudioRow* row = settings_->Row(kind);
    // A kind without a row leaves its slot empty on screen, while m_Items stays packed. If only
    // the middle row is absent, treble is stored at index 1 but keeps the box of slot 2 and the
    // ids at offsets 4 and 5, which OnStep maps back to treble.
    if (row == nullptr) continue;
    CAudioItem& item = m_Items[m_nItems++];
    item.kind = kind;
    item.rect = RectOf(layout::kAudioItems[slot]);
    const UINT plusId = layout::kIdFirstLevelButton + 2 * slot;
    CreateButton(item.plus, L"+", RectOf(layout::PlusBox(layout::kAudioItems[slot])), plusId);
    CreateButton(item.minus, L"-", RectOf(layout::MinusBox(layout::kAudioItems[slot])), plusId + 1);
    item.bar.SetRect(RectOf(layout::BarBox(layout::kAudioItems[slot])));
    item.bar.SetLevel(row->maximum, row->value);
  }
  // The graph needs its rectangle before the UpdateRow calls below, because they invalidate it.
  m_Graph.SetRect(RectOf(layout::kGraph));
  m_Fade.kind = AUDIO_FADE;
  CreateButton(m_Fade.up, CVemoSkins::GetString(392), RectOf(layout::kFadeUp), layout::kIdFadeUp);
  CreateButton(m_Fade.down, CVemoSkins::GetString(391), RectOf(layout::kFadeDown), layout::kIdFadeDown);
  UpdateRow(AUDIO_FADE);
  m_Balance.kind = AUDIO_BALANCE;
  CreateButton(m_Balance.up, CVemoSkins::GetString(390), RectOf(layout::kBalanceUp), layout::kIdBalanceUp);
  CreateButton(m_Balance.down, CVemoSkins::GetString(389), RectOf(layout::kBalanceDown), layout::kIdBalanceDown);
  UpdateRow(AUDIO_BALANCE);
  return FALSE;
}

const CLevelBar* CAudioPage::Bar(int kind) const {
  for (int i = 0; i < m_nItems; ++i) {
    if (m_Items[i].kind == kind) return &m_Items[i].bar;
  }
  return nullptr;
}

// Does nothing for a kind that has no row. Fade and balance move one shared marker, so either
// repaints the whole graph, while a level change repaints only its own row. Without a window the
// new values are just stored for the next drawing.
void CAudioPage::UpdateRow(int kind) {
  const vemo::confiva::AudioRow* row = settings_->Row(kind);
  if (row == nullptr) return;
  if (kind == AUDIO_FADE || kind == AUDIO_BALANCE) {
    if (kind == AUDIO_FADE) {
      m_Graph.SetFade(row->maximum, row->value);
    } else {
      m_Graph.SetBalance(row->maximum, row->value);
    }
    if (m_hWnd) InvalidateRect(&m_Graph.GetRect(), FALSE);
    return;
  }
  for (int i = 0; i < m_nItems; ++i) {
    if (m_Items[i].kind != kind) continue;
    m_Items[i].bar.SetLevel(row->maximum, row->value);
    if (m_hWnd) InvalidateRect(&m_Items[i].rect, FALSE);
  }
}

void CAudioPage::OnStep(UINT id) {
  // Two consecutive ids make a pair, so offset / 2 finds the kind and offset % 2 the direction:
  // offset 5 is pair 2, treble, and being odd it steps down. Pair 4 has no kind and is ignored.
  // Seven entries cover offsets 0 to 13, so the command range in the message map must not reach
  // further.
  static constexpr int kKindOfPair[7] = {AUDIO_BASS, AUDIO_MIDDLE, AUDIO_TREBLE, AUDIO_LOUDNESS,
                                         0,          AUDIO_FADE,   AUDIO_BALANCE};
  const UINT offset = id - layout::kIdFirstLevelButton;
  const int kind = kKindOfPair[offset / 2];
  if (kind == 0) return;
  // The level rows' even ids raise; so do the fade's lower button and the balance's right one.
  if (settings_->Step(kind, offset % 2 == 0)) UpdateRow(kind);
}

// A report that yields no kind changes nothing on the page.
void CAudioPage::OnAudioValue(LPARAM report) {
  if (const auto kind = settings_->OnAudioValue(report)) UpdateRow(*kind);
}

void CAudioPage::OnPresetMinus() {
  if (settings_->Mode() == AudioMode::kPreset) settings_->PresetMinus();
}

void CAudioPage::OnPresetPlus() {
  if (settings_->Mode() == AudioMode::kPreset) settings_->PresetPlus();
}

void CAudioPage::OnLButtonDown(UINT, CPoint point) {
  if (settings_->Mode() != AudioMode::kPreset) return;
  for (int row = 0; row < 4; ++row) {
    // PtInRect leaves out the right and bottom edges, so a tap on the border of two rows belongs
    // to the lower one.
    const CRect rect(layout::kPresetLeft, layout::kPresetTop + layout::kPresetPitch * row, layout::kPresetRight,
                     layout::kPresetTop + layout::kPresetPitch * (row + 1));
    if (!rect.PtInRect(point)) continue;
    if (settings_->SelectPreset(row)) {
      // The plus button's caption depends on the selection, so it is fetched again; the whole page
      // is repainted because the frame and the connecting line move too.
      m_btnPlus.SetWindowText(settings_->PlusCaption());
      m_btnPlus.Invalidate();
      Invalidate(FALSE);
    }
    return;
  }
}

LRESULT CAudioPage::OnTabActivate(WPARAM shown, LPARAM) {
  settings_->PresetActivated(shown != 0);
  return 0;
}

void CAudioPage::OnDestroy() {
  // settings_ is still null if the window goes away before OnInitDialog has made it.
  if (settings_) settings_->Save();
  m_Graph.Release();
}

void CAudioPage::LoadSkin() {
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  const COLORREF background = BackgroundPixel(50, 50);
  const auto style = [&](CCoolButton& button, const wchar_t* text) {
    // Buttons of rows that were skipped in OnInitDialog were never created and have no window to
    // style.
    if (!button.m_hWnd) return;
    if (settings_->Mode() == AudioMode::kValue) button.SetBorderColor(info->crInfoText);
    button.SetBkColor(background);
    button.SetTextColor(info->crSetupButton);
    // The preset buttons pass null to keep their captions, since the plus caption follows the
    // selected preset and not the skin.
    if (text) button.SetWindowText(text);
    button.Invalidate();
  };
  if (settings_->Mode() == AudioMode::kValue) {
    for (int i = 0; i < m_nItems; ++i) {
      style(m_Items[i].plus, L"+");
      style(m_Items[i].minus, L"-");
      m_Items[i].bar.SetColor(info->crInfoText);
    }
    style(m_Fade.up, CVemoSkins::GetString(392));
    style(m_Fade.down, CVemoSkins::GetString(391));
    style(m_Balance.up, CVemoSkins::GetString(390));
    style(m_Balance.down, CVemoSkins::GetString(389));
    m_Graph.SetColor(info->crInfoText);
    m_Graph.LoadSkin(m_pBkDC);
  } else {
    style(m_btnMinus, nullptr);
    style(m_btnPlus, nullptr);
  }
  Invalidate(FALSE);
}

void CAudioPage::DrawPage(CDC& dc) {
  if (settings_->Mode() == AudioMode::kValue) {
    DrawValueMode(dc);
  } else {
    DrawPresetMode(dc);
  }
}

void CAudioPage::DrawValueMode(CDC& dc) {
  const SKIN_INFO* info = CVemoSkins::GetSkinInfo();
  CFont* oldFont = dc.SelectObject(&m_Font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(info->crSetupLabel);
  for (int slot = 0; slot < 4; ++slot) {
    for (int i = 0; i < m_nItems; ++i) {
      // Matching by kind instead of index puts each label in its slot's box even when m_Items is
      // packed because a row is absent.
      if (m_Items[i].kind != kLevelKinds[slot]) continue;
      CRect label = RectOf(layout::LabelBox(layout::kAudioItems[slot]));
      DrawAutoText(dc.GetSafeHdc(), CVemoSkins::GetString(TextIdOf(m_Items[i].kind)), &label,
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      m_Items[i].bar.Draw(dc);
    }
  }
  dc.SelectObject(oldFont);
  m_Graph.Draw(dc);
}

void CAudioPage::DrawPresetMode(CDC& dc) {
  CFont* oldFont = dc.SelectObject(&m_Font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(255, 255, 255));
  for (int row = 0; row < 4; ++row) {
    CRect rect(layout::kPresetLeft + 5, layout::kPresetTop + layout::kPresetPitch * row, layout::kPresetRight,
               layout::kPresetTop + layout::kPresetPitch * (row + 1));
    dc.DrawText(CString(CVemoSkins::GetString(g_aAudioPresets[row].textId)), &rect,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }
  dc.SelectObject(oldFont);
  CPen pen(PS_SOLID, 2, layout::kPresetYellow);
  CPen* oldPen = dc.SelectObject(&pen);
  // RoundRect fills its inside with the current brush, so without the null brush the two frames
  // would cover the texts drawn above.
  HGDIOBJ oldBrush = dc.SelectObject(GetStockObject(NULL_BRUSH));
  const CRect frame = RectOf(layout::kPresetFrame);
  dc.RoundRect(&frame, CPoint(20, 20));
  const int c = settings_->CurrentPreset();
  const CRect current(layout::kPresetLeft, layout::kPresetTop + layout::kPresetPitch * c, layout::kPresetRight,
                      layout::kPresetTop + layout::kPresetPitch * (c + 1));
  dc.RoundRect(&current, CPoint(10, 10));
  // Links the selected row to the point (90, 317) by way of x = 20. Row 0 starts at y = 35 and row
  // 2 at 2 * 50 + 35 = 135, so a change of kPresetTop or kPresetPitch has to be carried over to
  // these numbers.
  dc.MoveTo(90, 50 * c + 35);
  dc.LineTo(20, 50 * c + 35);
  dc.LineTo(20, 317);
  dc.LineTo(90, 317);
  // The pen is a local object and has to leave the DC before it is destroyed at the end of the
  // method.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
}
