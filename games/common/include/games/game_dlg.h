// CGameDlg: the screen both board games share. A full-screen dialog with the game's board window on
// the left and, on the right, Close, Minimise and Help, the status text, New and Undo and the three
// level choices. Each game derives its own dialog from it and gives its values in a GAME_SETTINGS.
#pragma once

#include <gui/cool_button.h>
#include <gui/cool_static.h>
#include <gui/mem_surface.h>
#include <mfc/dialog.h>

#include <games/game_layout.h>

#include <span>

// One entry of a game's text table; either text may be absent (null).
struct GAME_TEXT {
  const wchar_t* english;
  const wchar_t* chinese;
};

// What tells the two games' screens apart.
struct GAME_SETTINGS {
  int appId;
  UINT dialogId;
  const wchar_t* title;
  DWORD titleButtonStyle;  // Close, Minimise and Help
  int largeFontHeight;
  int largeFontWeight;
  int smallFontHeight;
  int smallFontWeight;
  RECT statusRect;
  // Captions and status in the skin's game colours, and the status text set again, at each skin
  // load; otherwise they keep the colours they start with.
  bool skinColours;
  RECT radios[3];  // Easy, Normal, Hard
  int levels[3];   // the level each radio stands for
  int defaultLevel;
  int newTextId;
  int undoTextId;
  int helpTitleId;
  int helpTextId;
  const wchar_t* helpIcon;
  std::span<const GAME_TEXT> texts;
};

// Control ids of the shared screen.
inline constexpr UINT IDC_GAME_CLOSE = 1004;
inline constexpr UINT IDC_GAME_MINIMIZE = 1078;
inline constexpr UINT IDC_GAME_HELP = 1010;
inline constexpr UINT IDC_GAME_NEW = 1011;
inline constexpr UINT IDC_GAME_UNDO = 1012;

// The text of a table: the Chinese one for language 1 when the table has it, else the English one;
// an id outside the table gives the empty text.
const wchar_t* LookupGameString(std::span<const GAME_TEXT> texts, int id, int language);

class CGameDlg : public CDialog {
 public:
  explicit CGameDlg(const GAME_SETTINGS& settings);
  ~CGameDlg() override = default;

  int GetLevel() const { return m_nLevel; }
  // Stores the level and redraws the three choices.
  void SetLevel(int level);
  CString GetGameString(int id) const;
  // The status shows a text of the table, kept by id so that a skin or language change shows it
  // again; SetStatusText shows any text.
  void SetStatus(int textId);
  void SetStatusText(const CString& text);
  int GetStatusId() const { return m_nStatusId; }
  CString GetStatusText() const { return m_Status.GetText(); }
  COLORREF GetButtonColour() const { return m_crButton; }
  const GAME_SETTINGS& Settings() const { return m_settings; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  // The game makes its board window here.
  virtual BOOL CreateBoard() = 0;
  // Whether taps on the dialog itself (the level choices) are taken now.
  virtual bool AcceptsDialogTaps() const { return true; }
  // A level choice was tapped.
  virtual void OnLevelChosen(int level) { SetLevel(level); }

  void LoadSkin();
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  LRESULT OnAppMessage(WPARAM code, LPARAM value);
  void OnCloseButton();
  void OnMinimize();
  void OnHelp();

 private:
  void InitControls();
  void DrawStatus(CDC& dc);

  const GAME_SETTINGS& m_settings;
  CMemSurface m_memBackground;
  CCoolButton m_btnClose;
  CCoolButton m_btnMinimize;
  CCoolButton m_btnHelp;
  CCoolButton m_btnNew;
  CCoolButton m_btnUndo;
  CCoolStatic m_Status;
  int m_nStatusId = 0;
  COLORREF m_crStatus = vemo::games::kStatusColour;
  CFont m_fontLarge;
  CFont m_fontSmall;
  int m_nLevel;
  COLORREF m_crButton = RGB(0x78, 0x40, 0x20);
};
