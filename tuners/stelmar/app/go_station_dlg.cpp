/*
 * Builds a channel number from key presses and hands it to the tuner. The typed text lives in
 * m_strText; the digit and Clear handlers change it and then call TextChanged, which repaints the
 * field and moves the caret. The background is kept in m_memBk, which serves both OnPaint and the
 * buttons, so it is filled before they are made. Go closes the box only when ChannelOf accepts the
 * text.
 */
#include "go_station_dlg.h"

#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "layout.h"

using namespace vemo::stelmar::layout;

// The tuner is borrowed: it must not be null and has to outlive the dialog, since OnGo calls it
// directly.
CGoStationDlg::CGoStationDlg(vemo::stelmar::CSatTuner* tuner, CWnd* parent)
    : CDialog(kGoDialogId, parent), m_pTuner(tuner) {
  m_rcDialog = CRect(kGoDialog.Rect());
}

// The range 1013 to 1024 covers the digit ids but also Close (1016) and Clear (1023). Those two
// have their own entries ahead of it, and OnDigit ignores ids that are not in kDigits.
const CMessageMap& CGoStationDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CGoStationDlg::OnPaint>(),
                                   On::EraseBkgnd<&CGoStationDlg::OnEraseBkgnd>(),
                                   On::Destroy<&CGoStationDlg::OnDestroy>(),
                                   On::Command<&CGoStationDlg::OnGo>(kIdGoGo),
                                   On::Command<&CGoStationDlg::OnClear>(kIdGoClear),
                                   On::Command<&CGoStationDlg::OnClose>(kIdGoClose),
                                   On::CommandRange<&CGoStationDlg::OnDigit>(1013, 1024),
                               }};
  return map;
}

// The length test comes first and keeps the sum at 999 or less, so it can't overflow. "255" builds
// up as 2, 25, 255 and passes, "256" gives -1, "007" gives 7 and an empty text gives 0. The
// characters must be digits, as OnDigit ensures.
int CGoStationDlg::ChannelOf(const std::wstring& text) {
  if (text.size() > 3) return -1;
  int number = 0;
  for (wchar_t c : text) number = number * 10 + (c - L'0');
  return number > 255 ? -1 : number;
}

BOOL CGoStationDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CClientDC screen(this);
  m_memBk.Create(&screen, kGoDialog.Width(), kGoDialog.Height());
  if (HBITMAP background = CVemoSkins::LoadBitmapW(L"SAT_GO_DLG", 0)) {
    m_memBk.LoadBitmapW(background);
  } else {
    // Without the skin's picture a plain fill gives OnPaint and the buttons a defined background
    // to copy.
    m_memBk.GetDC()->FillSolidRect(0, 0, kGoDialog.Width(), kGoDialog.Height(), RGB(0x30, 0x30, 0x40));
  }
  m_fontDigits.CreateFont(25, 0, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
  m_fontField.CreateFont(30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
  auto make = [&](CCoolButton& b, const wchar_t* caption, UINT id, POINT pos, const wchar_t* image, bool text) {
    b.Create(caption, WS_CHILD | WS_VISIBLE, CRect(pos.x, pos.y, pos.x + 90, pos.y + 54), this, id);
    b.SetCBStyle(text ? 0x802 : 0x2);
    // The buttons keep using this DC, so m_memBk must outlive them; it is declared before them in
    // the class.
    b.SetBkDC(m_memBk.GetDC());
    b.SetPosition(pos.x, pos.y);
    b.SetTextColor(kWhite);
    if (text) b.SetFont(&m_fontDigits);
    b.LoadBitmaps(CVemoSkins::LoadBitmapW(image, 0));
  };
  make(m_btnClose, L"", kIdGoClose, kGoClosePos, L"CLOSE", false);
  for (int i = 0; i < 10; ++i) {
    // The second element ends the string, as the caption parameter expects.
    const wchar_t caption[2] = {kDigits[i].digit, 0};
    make(m_btnDigits[i], caption, kDigits[i].id, kDigits[i].pos, L"SAT_BTN_NUMBER", true);
  }
  make(m_btnGo, L"Go", kIdGoGo, kGoGoPos, L"SAT_BTN_GO", true);
  make(m_btnClear, L"Clear", kIdGoClear, kGoClearPos, L"SAT_BTN_GO", true);

  ::CreateCaret(m_hWnd, nullptr, kCaretWidth, kCaretHeight);
  ::SetCaretPos(kGoField.left, kGoField.top);
  ::ShowCaret(m_hWnd);
  return TRUE;
}

void CGoStationDlg::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kGoDialog.Width(), kGoDialog.Height(), m_memBk.GetDC(), 0, 0, SRCCOPY);
  RECT field = kGoField.Rect();
  dc.FillSolidRect(&field, kWhite);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 0, 0));
  CFont* old = dc.SelectObject(&m_fontField);
  dc.DrawText(CString(m_strText.c_str()), &field, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SelectObject(old);
}

BOOL CGoStationDlg::OnEraseBkgnd(CDC*) { return TRUE; }

// The caret was created for this window in OnInitDialog and goes with it.
void CGoStationDlg::OnDestroy() { ::DestroyCaret(); }

void CGoStationDlg::TextChanged() {
  RECT field = kGoField.Rect();
  InvalidateRect(&field, FALSE);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_fontField);
  // Measured in the font OnPaint uses, so the caret lands right after the last digit; an empty
  // text puts it at the field's left edge.
  const int width = m_strText.empty() ? 0 : dc.GetTextExtent(CString(m_strText.c_str())).cx;
  dc.SelectObject(old);
  ::SetCaretPos(kGoField.left + width, kGoField.top);
}

void CGoStationDlg::OnDigit(UINT id) {
  for (const Digit& d : kDigits) {
    if (d.id == id) {
      // The field shows what fits; Go refuses more than three digits.
      if (m_strText.size() < 16) m_strText.push_back(d.digit);
      TextChanged();
      return;
    }
  }
}

// Removes just the last digit, so "105" becomes "10". The test is needed because pop_back on an
// empty string is undefined.
void CGoStationDlg::OnClear() {
  if (!m_strText.empty()) m_strText.pop_back();
  TextChanged();
}

void CGoStationDlg::OnGo() {
  const int channel = ChannelOf(m_strText);
  // A refused number leaves the box open with its text, so the user can correct it.
  if (channel < 0) return;
  ::HideCaret(m_hWnd);
  m_pTuner->TuneChannel(channel);
  EndDialog(IDOK);
}

// OnCancel comes here too; the tuner keeps its channel.
void CGoStationDlg::OnClose() {
  ::HideCaret(m_hWnd);
  EndDialog(IDCANCEL);
}
