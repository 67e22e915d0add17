// CTracewinDlg: the trace console. A small window, hidden until asked for, that shows what programs
// put into Core's trace text, can be cleared, saved, shrunk to a strip at the bottom of the screen,
// and hands a typed command line to Manager.
#pragma once

#include <mfc/button.h>
#include <mfc/dialog.h>
#include <mfc/edit.h>

#include <string>
#include <string_view>

class CTracewinDlg : public CDialog {
 public:
  CTracewinDlg();
  ~CTracewinDlg() override;

  BOOL OnInitDialog() override;
  // Enter in the command line does not close the console; Esc and the window's close hide it.
  void OnOK() override {}
  void OnCancel() override;
  // A tap on the shown input line brings the on-screen keyboard back (it may have been hidden by
  // its own key).
  BOOL PreTranslateMessage(MSG* msg) override;

  // Adds text at the end of the log, dropping the oldest part of a full log first.
  void AppendText(std::wstring_view text);
  std::wstring LogText() const;
  bool IsStrip() const { return m_bStrip; }
  bool IsInputShown() const { return m_bInputShown; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  LRESULT OnAppMessage(WPARAM code, LPARAM value);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  BOOL OnEraseBkgnd(CDC* dc);
  void OnCloseButton();
  void OnMin();
  void OnSave();
  void OnClear();
  void OnInput();
  void OnRun();
  void OnI2c() {}

 private:
  void ShowFull();
  void ShowStrip();
  void PlaceButtonRow(int y);
  void SetInputShown(bool shown);
  void ShowKeyboardForInput();

  CEdit m_log;
  CEdit m_input;
  CButton m_buttons[6];
  CButton m_run;
  HBRUSH m_hLogBrush = nullptr;
  bool m_bStrip = false;
  bool m_bInputShown = false;
};
