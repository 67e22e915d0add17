// The menu's picture: rows top to bottom, then a bevelled frame, drawn off-screen and copied to
// the window when it paints.
#include <cwchar>
#include <string>

#include <gui/cool_menu.h>
#include <gui/draw.h>

#include "draw_colours.h"

namespace {

constexpr COLORREF kMenuHighlight = 0x0080FF;
constexpr COLORREF kSeparatorDark = 0x800040;
constexpr DWORD kRowTextFormat = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS;
constexpr int kFrameRings = 5;

// Each ring lightens the top and left edges less and darkens the bottom and right ones less, so
// the frame fades from a hard edge into the background.
COLORREF RingColour(COLORREF background, int ring, bool light) {
  int channels[3];
  for (int c = 0; c < 3; ++c) {
    const int value = static_cast<int>((background >> (8 * c)) & 0xFF);
    channels[c] = light ? 255 - ring * ((255 - value) / kFrameRings) : ring * (value / kFrameRings);
  }
  return RGB(channels[0], channels[1], channels[2]);
}

}  // namespace

void CCoolMenu::DrawItem(CDC* dc, int& y, int index) {
  if (!dc || index < 0 || index >= m_nItemCount) return;
  const MENUITEM& item = m_items[index];
  const int height = RowHeight(index);
  const CRect row(0, y, m_nMenuWidth, y + height);
  const bool highlighted = index == m_nSelected;
  if (!m_hBitmap1) dc->FillSolidRect(&row, highlighted ? kMenuHighlight : m_crBk);
  dc->SetTextColor(highlighted ? m_crHighlightText : m_crText);
  dc->SetBkMode(TRANSPARENT);

  if (item.id == COOLMENU_SEPARATOR) {
    dc->Draw3dRect(&row, kSeparatorDark, kWhite);
  } else {
    CRect box(m_nTextIndent + 5, y, m_nMenuWidth, y + m_nItemHeight);
    box.DeflateRect(2, 2);
    const std::wstring text = (item.checked ? std::wstring(L"\u25CF") : std::wstring(L"  ")) + item.text;
    if (item.disabled) {
      // An engraved look: a white copy up and to the left, the grey text over it.
      CRect raised = box;
      raised.OffsetRect(-1, -1);
      dc->SetTextColor(kWhite);
      DrawAutoText(dc->GetSafeHdc(), text.c_str(), &raised, kRowTextFormat);
      dc->SetTextColor(kDisabledText);
    }
    DrawAutoText(dc->GetSafeHdc(), text.c_str(), &box, kRowTextFormat);
  }
  y += height;
}

void CCoolMenu::DrawInMem() {
  if (!m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  if (!m_mem.GetHandle()) {
    CDC* window = GetDC();
    m_mem.Create(window, client.Width(), client.Height());
    ReleaseDC(window);
    if (!m_mem.GetHandle()) return;
  }
  CDC* dc = m_mem.GetDC();
  CFont* previous = dc->SelectObject(&m_font);
  int y = 2;
  for (int i = 0; i < m_nItemCount; ++i) DrawItem(dc, y, i);
  if (previous) dc->SelectObject(previous);

  CRect ring = client;
  for (int i = 0; i < kFrameRings; ++i) {
    dc->Draw3dRect(&ring, RingColour(m_crBk, i, true), RingColour(m_crBk, i, false));
    ring.DeflateRect(1, 1);
  }
}
