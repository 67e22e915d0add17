/*
 * Runs the console window: builds the log, the hidden input line and the button row, then answers
 * Core's commands and the buttons. A trace message does not carry its text; OnAppMessage fetches
 * it and AppendText puts it at the log's end, trimming first. The flags m_bStrip and m_bInputShown
 * decide where the controls lie. The strip has no room for the input line, so ShowStrip hides it
 * and OnInput leaves the strip first. Closing only hides the window, while CORE_CMD_EXIT ends the
 * message loop.
 */
#include "tracewin_dlg.h"

#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <gdi/gdi.h>
#include <skins/vemo_skins.h>
#include <sys/clock.h>
#include <tracewin/trace_log.h>
#include <util/sip.h>

#include "layout.h"

#include <vector>

namespace layout = vemo::tracewin::layout;

namespace {

CRect RectOf(const layout::Box& box) { return CRect(box.x, box.y, box.x + box.width, box.y + box.height); }

}  // namespace

CTracewinDlg::CTracewinDlg() : CDialog(102) { m_rcDialog = RectOf(layout::kFullWindow); }

// OnCtlColor hands out this one brush again and again, so it is freed here and not after a paint.
CTracewinDlg::~CTracewinDlg() {
  if (m_hLogBrush) DeleteObject(m_hLogBrush);
}

const CMessageMap& CTracewinDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Message<&CTracewinDlg::OnAppMessage>(WM_CORE_COMMAND),
                                   On::CtlColor<&CTracewinDlg::OnCtlColor>(),
                                   On::EraseBkgnd<&CTracewinDlg::OnEraseBkgnd>(),
                                   On::Command<&CTracewinDlg::OnCloseButton>(layout::kIdClose),
                                   On::Command<&CTracewinDlg::OnMin>(layout::kIdMin),
                                   On::Command<&CTracewinDlg::OnSave>(layout::kIdSave),
                                   On::Command<&CTracewinDlg::OnClear>(layout::kIdClear),
                                   On::Command<&CTracewinDlg::OnInput>(layout::kIdInput),
                                   On::Command<&CTracewinDlg::OnRun>(layout::kIdRun),
                                   On::Command<&CTracewinDlg::OnI2c>(layout::kIdI2c),
                               }};
  return map;
}

BOOL CTracewinDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(L"Debug Console");
  m_hLogBrush = CreateSolidBrush(layout::kLogBackground);
  m_log.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
               RectOf(layout::kFullLog), this, layout::kIdLog);
  // Created without WS_VISIBLE, as is the Run button, to agree with m_bInputShown starting as
  // false.
  m_input.Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, RectOf(layout::kInputEdit), this, layout::kIdInputEdit);
  m_input.SetLimitText(vemo::tracewin::kInputMaxChars);
  m_run.Create(L"Run", WS_CHILD | BS_PUSHBUTTON, RectOf(layout::kRun), this, layout::kIdRun);
  for (std::size_t i = 0; i < std::size(layout::kButtonRow); ++i) {
    const auto& spec = layout::kButtonRow[i];
    const CRect rect(spec.x, layout::kFullButtonRowY, spec.x + layout::kButtonWidth,
                     layout::kFullButtonRowY + layout::kButtonHeight);
    m_buttons[i].Create(spec.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, this, spec.id);
  }
  // The handle goes out after the controls exist, since CORE_CMD_TRACE_TEXT writes into m_log.
  CVemoCore::SetAppMainWnd(APP_ID_TRACE_VIEWER, m_hWnd);
  SetTracewinWnd(m_hWnd);
  m_log.SetWindowText(vemo::tracewin::kBanner);
  // FALSE keeps the dialog manager from setting the focus itself.
  return FALSE;
}

// Does not call CDialog::OnCancel, so the window, its log and its flags survive and text can still
// be added while it is hidden.
void CTracewinDlg::OnCancel() {
  ShowWindow(SW_HIDE);
  SipHideIM();
}

void CTracewinDlg::OnCloseButton() { OnCancel(); }

LRESULT CTracewinDlg::OnAppMessage(WPARAM code, LPARAM) {
  switch (code) {
    case CORE_CMD_SHOW: ShowFull(); break;
    case CORE_CMD_EXIT: PostQuitMessage(0); break;
    case CORE_CMD_TRACE_TEXT: {
      // GetTracewinInfo is given no size, so the buffer must have room for CORE_TRACE_CHARS
      // characters and a terminator.
      std::vector<wchar_t> text(CORE_TRACE_CHARS + 1, L'\0');
      GetTracewinInfo(text.data());
      AppendText(text.data());
      break;
    }
    default: break;
  }
  return 0;
}

// A log of 16384 characters first loses 8192 from its front; one of 16383 is left whole and grows
// past the limit until the next append.
void CTracewinDlg::AppendText(std::wstring_view text) {
  const int length = m_log.GetWindowTextLength();
  if (const std::size_t drop = vemo::tracewin::CharsToDropBeforeAppend(static_cast<std::size_t>(length))) {
    m_log.SetSel(0, static_cast<int>(drop), TRUE);
    m_log.ReplaceSel(L"");
  }
  // Read again because the drop may have shortened the log; with an empty selection at the end,
  // ReplaceSel inserts.
  const int end = m_log.GetWindowTextLength();
  m_log.SetSel(end, end);
  // A string_view need not end in a null, so a terminated copy is passed.
  m_log.ReplaceSel(std::wstring(text).c_str());
}

std::wstring CTracewinDlg::LogText() const {
  CString text;
  m_log.GetWindowText(text);
  return std::wstring(text.GetString());
}

// The window changes size with the layout: what lies between the controls is cleared each time.
BOOL CTracewinDlg::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, layout::kFace);
  return TRUE;
}

// Colours the log alone and leaves other controls to the default handling. The text background
// equals the brush colour, so no boxes show behind the characters.
HBRUSH CTracewinDlg::OnCtlColor(CDC* dc, CWnd* control, UINT) {
  if (control != nullptr && control->GetSafeHwnd() == m_log.GetSafeHwnd()) {
    ::SetTextColor(dc->GetSafeHdc(), layout::kLogText);
    ::SetBkColor(dc->GetSafeHdc(), layout::kLogBackground);
    return m_hLogBrush;
  }
  return reinterpret_cast<HBRUSH>(Default());
}

void CTracewinDlg::PlaceButtonRow(int y) {
  for (std::size_t i = 0; i < std::size(layout::kButtonRow); ++i) {
    m_buttons[i].MoveWindow(layout::kButtonRow[i].x, y, layout::kButtonWidth, layout::kButtonHeight);
  }
}

void CTracewinDlg::ShowFull() {
  m_bStrip = false;
  const auto& w = layout::kFullWindow;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, w.x, w.y, w.width, w.height, SWP_SHOWWINDOW);
  // m_bInputShown survives hiding the window, so a console closed with its input line open comes
  // back with room for it.
  const auto& log = m_bInputShown ? layout::kLogWithInput : layout::kFullLog;
  m_log.MoveWindow(log.x, log.y, log.width, log.height);
  m_input.MoveWindow(layout::kInputEdit.x, layout::kInputEdit.y, layout::kInputEdit.width, layout::kInputEdit.height);
  m_run.MoveWindow(layout::kRun.x, layout::kRun.y, layout::kRun.width, layout::kRun.height);
  PlaceButtonRow(layout::kFullButtonRowY);
  SetDlgItemText(layout::kIdMin, L"Min");
  ShowWindow(SW_SHOW);
  SetForegroundWindow();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CTracewinDlg::ShowStrip() {
  // Comes before the log is moved: with m_bStrip still false this call gives the log its full
  // rectangle, which the strip's must then replace. At y 401 the input line would lie outside a
  // window 71 high.
  SetInputShown(false);
  m_bStrip = true;
  m_log.MoveWindow(layout::kStripLog.x, layout::kStripLog.y, layout::kStripLog.width, layout::kStripLog.height);
  PlaceButtonRow(layout::kStripButtonRowY);
  const auto& w = layout::kStripWindow;
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, w.x, w.y, w.width, w.height, 0);
  SetDlgItemText(layout::kIdMin, L"Full");
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CTracewinDlg::OnMin() {
  if (m_bStrip) {
    ShowFull();
  } else {
    ShowStrip();
  }
}

void CTracewinDlg::SetInputShown(bool shown) {
  m_bInputShown = shown;
  const auto& log = shown ? layout::kLogWithInput : layout::kFullLog;
  if (!m_bStrip) m_log.MoveWindow(log.x, log.y, log.width, log.height);
  m_input.ShowWindow(shown ? SW_SHOW : SW_HIDE);
  m_run.ShowWindow(shown ? SW_SHOW : SW_HIDE);
  SetDlgItemText(layout::kIdInput, shown ? L"Hide" : L"Input");
  if (shown) {
    ShowKeyboardForInput();
  } else {
    SipHideIM();
  }
}

// The keyboard places itself by the focused window, so the input line has the focus first.
void CTracewinDlg::ShowKeyboardForInput() {
  m_input.SetFocus();
  SipShowCorrectIM(CVemoSkins::GetLanguage());
}

// The tap is still passed on, so the edit control handles it as usual.
BOOL CTracewinDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_LBUTTONDOWN && m_bInputShown && msg->hwnd == m_input.GetSafeHwnd()) ShowKeyboardForInput();
  return CDialog::PreTranslateMessage(msg);
}

void CTracewinDlg::OnInput() {
  if (m_bInputShown) {
    SetInputShown(false);
    return;
  }
  // Clears m_bStrip, without which SetInputShown would leave the log at its strip size.
  if (m_bStrip) ShowFull();
  SetInputShown(true);
}

void CTracewinDlg::OnRun() {
  CString text;
  m_input.GetWindowText(text);
  const std::wstring line(text.GetString());
  // The message has no text of its own, so the line is stored before it is sent. The length counts
  // two bytes a character and the terminator: "dir" gives (3 + 1) * 2 = 8.
  CVemoCore::SetParam(L"debug", PARAM_TEMP_STRING, line.c_str(), static_cast<int>((line.size() + 1) * 2));
  CVemoCore::SendAppMsg(APP_ID_MANAGER, 3, CORE_CMD_DEBUG_COMMAND);
}

void CTracewinDlg::OnSave() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  vemo::tracewin::SaveTraceLog(LogText(), now, CVemoCore::GetHomePath());
}

void CTracewinDlg::OnClear() {
  // 0 to -1 selects everything, the banner included, which only OnInitDialog writes.
  m_log.SetSel(0, -1);
  m_log.ScrollCaret();
  m_log.ReplaceSel(L"");
}
