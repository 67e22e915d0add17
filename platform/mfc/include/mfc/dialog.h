// CDialog: a window of the dialog class, created in code at the rectangle the program gives (there
// are no dialog templates: the template id only names the dialog), with its controls made by the
// program in OnInitDialog. Modal dialogs run a nested message loop and nest to any depth.
#pragma once

#include <mfc/wnd.h>

class CDialog : public CWnd {
 public:
  using CWnd::Create;  // the window-class form stays callable beside this class's own
  // The dialog class's name, for FindWindow.
  static constexpr const wchar_t* kClassName = L"#32770";

  explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr) : m_nIDHelp(templateId), m_pParentWnd(parent) {}
  ~CDialog() override;

  // Disables the owner (the parent's top-level window, else the application's main window), makes
  // the window, sends WM_INITDIALOG, shows it and runs a modal loop until EndDialog; then re-enables
  // the owner, destroys the window and returns EndDialog's result. -1 when the window could not be
  // made, or when the loop met WM_QUIT (which is posted again for the loop outside).
  virtual int DoModal();
  // A modeless dialog: a hidden child of parent (a pop-up without one), initialised and left to the
  // program to show.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  // A modeless pop-up owned by owner's top-level window (unowned without one), hidden and
  // initialised, left to the program to show.
  BOOL CreatePopup(UINT templateId, CWnd* owner);
  // Ends a modal dialog with result; a modeless one is hidden.
  void EndDialog(int result);

  // WM_INITDIALOG: TRUE lets the dialog give the focus to its first tab stop.
  virtual BOOL OnInitDialog();
  // IDOK and IDCANCEL (also Enter and Esc): end the dialog with that id.
  virtual void OnOK();
  virtual void OnCancel();

  // Keys for the dialog and its controls go through the dialog manager (Tab, arrows, Enter, Esc).
  BOOL PreTranslateMessage(MSG* msg) override;

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);

  UINT GetTemplateId() const { return m_nIDHelp; }
  BOOL IsModal() const { return m_bModal; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  LRESULT DefWindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

  UINT m_nIDHelp = 0;
  CWnd* m_pParentWnd = nullptr;
  // Where the dialog's window is made; a constructor may set it. The whole screen by default.
  CRect m_rcDialog{0, 0, 800, 480};

 private:
  LRESULT HandleInitDialog(WPARAM wparam, LPARAM lparam);
  BOOL CreateDialogWindow(HWND parentOrOwner, DWORD style);
  void RestoreFocus();

  int m_nModalResult = -1;
  bool m_bModal = false;
  bool m_bEnded = false;
  HWND m_hWndSavedFocus = nullptr;
};
