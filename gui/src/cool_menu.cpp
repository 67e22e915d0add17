// The menu's rows, its window and what taps and keys do while it is open.
#include "gui/cool_menu.h"

#include <cwchar>

#include <mfc/paintdc.h>

#include "program_bitmap.h"

namespace {

// Keeps at most 49 characters. wcsncpy writes no terminator when the text fills that count, hence
// the explicit one.
void CopyText(wchar_t (&target)[50], const wchar_t* text) {
  std::wcsncpy(target, text, 49);
  target[49] = L'\0';
}

}  // namespace

const CMessageMap& CCoolMenu::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::LButtonDown<&CCoolMenu::OnLButtonDown>(),
                                   On::Destroy<&CCoolMenu::OnDestroy>(),
                                   On::Paint<&CCoolMenu::OnPaint>(),
                                   On::EraseBkgnd<&CCoolMenu::OnEraseBkgnd>(),
                                   On::Timer<&CCoolMenu::OnTimer>(),
                               }};
  return map;
}

CCoolMenu::CCoolMenu(CWnd* owner) : CDialog(IDD_COOLMENU, owner) {
  m_font.CreateFont(32, 0, 0, 0, 600, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, CLEARTYPE_QUALITY, FF_SWISS, L"Arial");
}

CCoolMenu::~CCoolMenu() {
  // Destroyed here, while the object is still a menu, so that OnDestroy frees what it holds.
  DestroyWindow();
  // Bitmaps loaded for a menu whose window was never created have no OnDestroy to free them.
  FreeBitmaps();
}

// ---- rows ----------------------------------------------------------------------------------------

void CCoolMenu::AddItem(UINT id, const wchar_t* text) {
  if (m_nItemCount >= COOLMENU_MAX_ITEMS) return;
  MENUITEM& item = m_items[m_nItemCount++];
  item = MENUITEM{};
  item.id = id;
  if (text) CopyText(item.text, text);
}

// Returns the first match, so of several separators, which share one id, just the first can be
// reached.
MENUITEM* CCoolMenu::GetMenuItem(UINT id) {
  for (int i = 0; i < m_nItemCount; ++i) {
    if (m_items[i].id == id) return &m_items[i];
  }
  return nullptr;
}

void CCoolMenu::Enable(UINT id, BOOL enable) {
  if (MENUITEM* item = GetMenuItem(id)) {
    item->disabled = !enable;
    if (m_hWnd) Invalidate(FALSE);
  }
}

void CCoolMenu::SetCheck(UINT id, BOOL check) {
  if (MENUITEM* item = GetMenuItem(id)) {
    item->checked = check;
    if (m_hWnd) Invalidate(FALSE);
  }
}

void CCoolMenu::SetItemText(UINT id, const wchar_t* text) {
  MENUITEM* item = GetMenuItem(id);
  if (!item || !text) return;
  CopyText(item->text, text);
  if (m_hWnd) Invalidate(FALSE);
}

int CCoolMenu::RowHeight(int index) const {
  return m_items[index].id == COOLMENU_SEPARATOR ? m_nSeparatorHeight : m_nItemHeight;
}

int CCoolMenu::GetTotalHeight() const {
  // Two pixels above the first row, where DrawInMem starts, and two below the last.
  int height = 4;
  for (int i = 0; i < m_nItemCount; ++i) height += RowHeight(i);
  return height;
}

// Adds up row heights until one reaches past the point: with rows of 40, 6 and 40 pixels, y = 43
// gives index 1. Points beside or below the rows give -1.
int CCoolMenu::GetItemFromPoint(CPoint point) const {
  if (point.x < 0 || point.x >= m_nMenuWidth || point.y < 0) return -1;
  int top = 0;
  for (int i = 0; i < m_nItemCount; ++i) {
    const int bottom = top + RowHeight(i);
    if (point.y < bottom) return i;
    top = bottom;
  }
  return -1;
}

bool CCoolMenu::IsSelectable(int index) const {
  // The range is tested first, so -1, the mark for no selection, never indexes the table.
  return index >= 0 && index < m_nItemCount && m_items[index].id != COOLMENU_SEPARATOR && !m_items[index].disabled;
}

void CCoolMenu::LoadBitmaps(const wchar_t* name1, const wchar_t* name2) {
  FreeBitmaps();
  m_hBitmap1 = vemo::gui::LoadProgramBitmap(name1);
  m_hBitmap2 = vemo::gui::LoadProgramBitmap(name2);
}

void CCoolMenu::FreeBitmaps() {
  if (m_hBitmap1) ::DeleteObject(m_hBitmap1);
  if (m_hBitmap2) ::DeleteObject(m_hBitmap2);
  // Cleared so that a second call, as when the destructor follows OnDestroy, deletes nothing
  // twice.
  m_hBitmap1 = m_hBitmap2 = nullptr;
}

// ---- the window ----------------------------------------------------------------------------------

void CCoolMenu::Init(int x, int y, CWnd* owner) {
  if (m_hWnd) return;
  // The height is fixed from the rows present now, so they must be added before this call.
  m_rcDialog = CRect(x, y, x + m_nMenuWidth, y + GetTotalHeight());
  m_hOwner = owner ? owner->m_hWnd : nullptr;
  CreatePopup(IDD_COOLMENU, owner);
}

void CCoolMenu::TrackMenu() {
  if (!m_hWnd) return;
  m_nSelected = -1;
  DrawInMem();
  // Already open, showing it again would not repaint the new picture.
  Invalidate(FALSE);
  ShowWindow(SW_SHOW);
  BringWindowToTop();
  // With the capture, taps outside the window can reach OnLButtonDown, which closes the menu.
  SetCapture();
}

// Hides the window instead of destroying it, so the rows and the picture are there for the next
// TrackMenu.
void CCoolMenu::Close() {
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CCoolMenu::OnCancel() { Close(); }

void CCoolMenu::OnDestroy() {
  KillTimer(IDT_COOLMENU_CHOOSE);
  FreeBitmaps();
  m_mem.Release();
  m_font.DeleteObject();
  CDialog::OnDestroy();
}

void CCoolMenu::OnPaint() {
  // Made even when there is no picture: it validates the window, and without it WM_PAINT would
  // keep coming.
  CPaintDC dc(this);
  if (!m_mem.GetHandle()) return;
  CRect client;
  GetClientRect(&client);
  dc.BitBlt(0, 0, client.Width(), client.Height(), m_mem.GetDC(), 0, 0, SRCCOPY);
}

BOOL CCoolMenu::OnEraseBkgnd(CDC*) { return TRUE; }

// ---- choosing ------------------------------------------------------------------------------------

void CCoolMenu::Highlight(int index) {
  m_nSelected = index;
  DrawInMem();
  Invalidate(FALSE);
}

BOOL CCoolMenu::ChooseHighlighted() {
  if (!IsSelectable(m_nSelected)) return FALSE;
  const UINT id = m_items[m_nSelected].id;
  Close();
  // Posted after Close, so the menu is already hidden when the owner handles the command.
  if (m_hOwner) ::PostMessage(m_hOwner, WM_COMMAND, id, 0);
  return TRUE;
}

void CCoolMenu::OnLButtonDown(UINT, CPoint point) {
  const int index = GetItemFromPoint(point);
  if (index < 0) {
    // If a row was tapped just before, its timer may still fire; with no selection it chooses
    // nothing.
    m_nSelected = -1;
    Close();
    return;
  }
  // Separators and disabled rows light up too: the tap is seen, but the timer chooses nothing.
  Highlight(index);
  // The delay gives the highlight time to be seen. Another tap restarts this same timer, so the
  // last row tapped counts.
  SetTimer(IDT_COOLMENU_CHOOSE, 50);
}

void CCoolMenu::OnTimer(UINT_PTR id) {
  if (id != IDT_COOLMENU_CHOOSE) return;
  KillTimer(IDT_COOLMENU_CHOOSE);
  ChooseHighlighted();
}

void CCoolMenu::SelectUp() {
  int index = m_nSelected;
  for (int step = 0; step < m_nItemCount; ++step) {
    // The first row and -1 both wrap to the last: with 4 rows, 0 leads to 3. The loop makes at
    // most one full round, so it ends even when no row is selectable.
    index = index <= 0 ? m_nItemCount - 1 : index - 1;
    if (IsSelectable(index)) {
      Highlight(index);
      return;
    }
  }
}

void CCoolMenu::SelectDown() {
  int index = m_nSelected;
  for (int step = 0; step < m_nItemCount; ++step) {
    index = index < 0 || index >= m_nItemCount - 1 ? 0 : index + 1;
    if (IsSelectable(index)) {
      Highlight(index);
      return;
    }
  }
}

BOOL CCoolMenu::PreTranslateMessage(MSG* msg) {
  if (msg && m_hWnd && msg->message == WM_KEYDOWN) {
    switch (msg->wParam) {
      // TRUE even when nothing could be chosen, which keeps Enter from the dialog's own key
      // handling.
      case VK_RETURN: ChooseHighlighted(); return TRUE;
      case VK_UP: SelectUp(); return TRUE;
      case VK_DOWN: SelectDown(); return TRUE;
      default: break;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}
