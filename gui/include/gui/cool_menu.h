// CCoolMenu: the skinned pop-up menu. A borderless window of up to ten rows drawn off-screen inside
// a bevelled frame; it holds the stylus while open, so a tap anywhere else closes it. A choice
// reaches the owner as WM_COMMAND(row id, 0), the same way a button's click does.
#pragma once

#include <mfc/dialog.h>
#include <mfc/gdiobj.h>

#include <gui/mem_surface.h>

// The empty dialog the menu is made on.
constexpr UINT IDD_COOLMENU = 10000;
constexpr int COOLMENU_MAX_ITEMS = 10;
// A row with this id is a separator.
constexpr UINT COOLMENU_SEPARATOR = 0;
// Runs between the tap that highlights a row and the choice, so the highlight is seen.
constexpr UINT_PTR IDT_COOLMENU_CHOOSE = 101;

struct MENUITEM {
  UINT id;  // COOLMENU_SEPARATOR for a separator
  BOOL disabled;
  BOOL checked;
  wchar_t text[50];
};

class CCoolMenu : public CDialog {
 public:
  explicit CCoolMenu(CWnd* owner = nullptr);
  ~CCoolMenu() override;

  // Appends an enabled, unchecked row while fewer than ten exist; later rows are ignored. A NULL
  // text leaves the row's text empty; longer texts are cut to 49 characters.
  void AddItem(UINT id, const wchar_t* text);
  // Only the first call acts: makes the hidden menu window at (x, y), owned by owner and sized to
  // the rows added so far.
  void Init(int x, int y, CWnd* owner);
  // Opens the menu with no row highlighted and takes the stylus.
  void TrackMenu();

  // Change the first row with that id (unknown ids are ignored); seen when the menu is next drawn.
  void Enable(UINT id, BOOL enable);
  void SetCheck(UINT id, BOOL check);
  void SetItemText(UINT id, const wchar_t* text);
  MENUITEM* GetMenuItem(UINT id);

  // 40 per command row, 2 per separator, and 4 for the frame.
  int GetTotalHeight() const;
  // The row under a client point (rows stacked from y = 0), -1 for none.
  int GetItemFromPoint(CPoint point) const;

  void SetBkColor(COLORREF colour) { m_crBk = colour; }
  void SetTextColor(COLORREF colour) { m_crText = colour; }
  void SetMenuWidth(int width) { m_nMenuWidth = width; }
  // Images shipped with the program (its folder, by name); never drawn, but while the first one is
  // loaded the rows keep what lies under them instead of being filled.
  void LoadBitmaps(const wchar_t* name1, const wchar_t* name2);

  // Draws row index at y and moves y past it.
  void DrawItem(CDC* dc, int& y, int index);

  // Enter, Up and Down are the menu's own before the dialog sees them.
  BOOL PreTranslateMessage(MSG* msg) override;

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  void OnOK() override {}
  void OnCancel() override;

  void OnLButtonDown(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void SelectUp();
  void SelectDown();

 private:
  void DrawInMem();
  void FreeBitmaps();
  // Highlights row index and shows it at once.
  void Highlight(int index);
  bool IsSelectable(int index) const;
  // Chooses the highlighted row if it can be chosen; FALSE leaves the menu open.
  BOOL ChooseHighlighted();
  void Close();
  int RowHeight(int index) const;

  int m_nTextIndent = 0;
  int m_nSeparatorHeight = 2;
  int m_nItemHeight = 40;
  int m_nMenuWidth = 300;
  CMemSurface m_mem;
  CFont m_font;
  HBITMAP m_hBitmap1 = nullptr;
  HBITMAP m_hBitmap2 = nullptr;
  COLORREF m_crBk = 0x9A3C3C;
  COLORREF m_crHighlightText = 0x000000;
  COLORREF m_crText = 0xFFFFFF;
  MENUITEM m_items[COOLMENU_MAX_ITEMS] = {};
  int m_nItemCount = 0;
  int m_nSelected = -1;
  HWND m_hOwner = nullptr;
};
