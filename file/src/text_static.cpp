/*
 * Keeps the font handle sent with WM_SETFONT and paints the control's text with it. The three
 * handlers share m_hFont: one stores it, one reports it and OnPaint selects it. Other messages go
 * on to the map of CStatic.
 */
#include "text_static.h"

#include <mfc/paintdc.h>

#include <string>

const CMessageMap& CTextStatic::GetThisMessageMap() {
  static const CMessageMap map{&CStatic::GetThisMessageMap(),
                               {
                                   On::Paint<&CTextStatic::OnPaint>(),
                                   On::Message<&CTextStatic::OnSetFont>(WM_SETFONT),
                                   On::Message<&CTextStatic::OnGetFont>(WM_GETFONT),
                               }};
  return map;
}

// Only the handle is stored, so the font must outlive its use here. A null handle makes OnPaint
// use the DC's own font.
LRESULT CTextStatic::OnSetFont(WPARAM wparam, LPARAM lparam) {
  m_hFont = reinterpret_cast<HFONT>(wparam);
  if (lparam) Invalidate();
  return 0;
}

LRESULT CTextStatic::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hFont); }

void CTextStatic::OnPaint() {
  CPaintDC dc(this);
  const HDC hdc = dc.GetSafeHdc();
  CRect client;
  GetClientRect(&client);
  ::SetBkMode(hdc, TRANSPARENT);
  ::SetTextColor(hdc, RGB(0, 0, 0));
  // The parent chooses the colours and the background, as for any static.
  const HWND parent = ::GetParent(m_hWnd);
  // Sent after the default mode and colour are set, so the parent's changes to the DC win. Without
  // a brush the background is not filled.
  const auto brush = reinterpret_cast<HBRUSH>(
      parent ? ::SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_hWnd))
             : 0);
  if (brush) ::FillRect(hdc, &client, brush);
  const HGDIOBJ old_font = m_hFont ? ::SelectObject(hdc, m_hFont) : nullptr;
  // The extra character holds the terminator that GetWindowText writes; the resize below drops it.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLength()) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowText(text.data(), static_cast<int>(text.size()))));
  const auto style = static_cast<DWORD>(GetStyle());
  const UINT align = (style & SS_TYPEMASK) == SS_CENTER  ? DT_CENTER
                     : (style & SS_TYPEMASK) == SS_RIGHT ? DT_RIGHT
                                                         : DT_LEFT;
  ::DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &client, align | DT_WORDBREAK | DT_NOPREFIX);
  // The font goes out of the DC before dc's destructor ends the painting.
  if (old_font) ::SelectObject(hdc, old_font);
}
