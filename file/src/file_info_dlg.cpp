/*
 * Runs one modal box whose mode follows from the lists set before DoModal: none shows a timed
 * text, a delete list waits for OK, a copy list starts by itself. StartWorker creates the FileJob,
 * whose callbacks run on its thread and only post messages; texts pass through m_strPending under
 * m_TextLock. The dialog's thread handles the posts, changes the controls and sends the user's
 * choice back with Answer. m_nQuestion decides whether OK and Cancel answer a question or act on
 * the whole job.
 */
#include "file_info_dlg.h"

#include <gui/draw.h>
#include <mfc/format.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>

#include "file_box_layout.h"

namespace {

constexpr RECT kBox = vemo::file::layout::kInfoBox;
constexpr RECT kInfoTextRect = vemo::file::layout::kInfoText;
constexpr RECT kCancelRect = vemo::file::layout::kInfoCancel;
constexpr RECT kOkRect = vemo::file::layout::kInfoOk;
constexpr RECT kProgressRect = vemo::file::layout::kInfoProgress;

}  // namespace

CFileInfoDlg::CFileInfoDlg(CWnd* parent) : CDialog(IDD_FILEINFO, parent) { m_rcDialog = CRect(kBox); }

// The explicit reset matters: m_TextLock and m_strPending are declared after m_pJob and so would
// be destroyed before it, while the worker could still be using them.
CFileInfoDlg::~CFileInfoDlg() {
  // The worker posts to this window: it must be gone first.
  m_pJob.reset();
}

void CFileInfoDlg::SetTitle(const wchar_t* title) { m_strTitle = title ? title : L""; }

void CFileInfoDlg::SetText(const wchar_t* text) { m_strText = text ? text : L""; }

void CFileInfoDlg::SetDeleteList(const std::vector<const FILE_ITEM*>* items, int page) {
  m_pDeleteList = items;
  m_nFileKind = page;
}

void CFileInfoDlg::SetCopyList(const std::vector<COPY_ITEM>* items, int page) {
  m_pCopyList = items;
  m_nFileKind = page;
}

const CMessageMap& CFileInfoDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CFileInfoDlg::OnPaint>(),
                                   On::EraseBkgnd<&CFileInfoDlg::OnEraseBkgnd>(),
                                   On::CtlColor<&CFileInfoDlg::OnCtlColor>(),
                                   On::Timer<&CFileInfoDlg::OnTimer>(),
                                   On::Message<&CFileInfoDlg::OnWorkerText>(WM_FILEINFO_TEXT),
                                   On::Message<&CFileInfoDlg::OnOverwrite>(WM_FILEINFO_OVERWRITE),
                                   On::Message<&CFileInfoDlg::OnNoSpace>(WM_FILEINFO_NOSPACE),
                                   On::Message<&CFileInfoDlg::OnProgress>(WM_FILEINFO_PROGRESS),
                                   On::Message<&CFileInfoDlg::OnFailed>(WM_FILEINFO_FAILED),
                               }};
  return map;
}

BOOL CFileInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_strTitle);
  HideMouse();

  m_Frame.Init(this);
  const HBITMAP images[] = {CVemoSkins::LoadBitmapW(L"DLG_BK", 0), CVemoSkins::LoadBitmapW(L"DLG_OK", 0),
                            CVemoSkins::LoadBitmapW(L"DLG_CLOSE", 0)};
  // The frame gets the images only as a complete set; if one failed to load, those that did load
  // are freed here.
  if (images[0] && images[1] && images[2]) {
    m_Frame.OnSkinChanged(images[0], images[1], images[2]);
  } else {
    for (HBITMAP image : images) {
      if (image) ::DeleteObject(image);
    }
  }

  m_Font.CreateFont(30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, FF_SWISS,
                    L"Arial");
  const COLORREF buttonText = CVemoSkins::GetSkinInfo()->crSetupButton;
  m_btnCancel.Create(GetString(112), WS_CHILD | WS_VISIBLE | WS_TABSTOP, kCancelRect, this, IDCANCEL);
  m_btnCancel.SetCBStyle(CBSTYLE_3DBORDER);
  m_btnCancel.SetBkColor(m_Frame.GetBkColor());
  m_btnCancel.SetTextColor(buttonText);
  m_btnCancel.SetFont(&m_Font);
  m_btnCancel.SetButtonSize(kCancelRect.right - kCancelRect.left, kCancelRect.bottom - kCancelRect.top);
  m_btnCancel.SetPosition(kCancelRect.left, kCancelRect.top);
  m_btnOk.Create(GetString(104), WS_CHILD | WS_VISIBLE | WS_TABSTOP, kOkRect, this, IDOK);
  m_btnOk.CopyStyle(&m_btnCancel);
  m_btnOk.SetFont(&m_Font);
  m_btnOk.SetButtonSize(kOkRect.right - kOkRect.left, kOkRect.bottom - kOkRect.top);
  m_btnOk.SetPosition(kOkRect.left, kOkRect.top);

  m_Text.Create(m_strText, WS_CHILD | WS_VISIBLE, kInfoTextRect, this, IDC_FILEINFO_TEXT);
  m_Text.SetFont(&m_Font);
  m_Progress.Create(WS_CHILD, kProgressRect, this, IDC_FILEINFO_PROGRESS);

  // The copy list is tested first, so it decides when both lists are set. Delete mode changes
  // nothing here and leaves OK visible as the confirmation.
  if (m_pCopyList != nullptr) {
    m_Progress.SetRange(0, 100);
    m_Progress.ShowWindow(SW_SHOW);
    m_btnOk.ShowWindow(SW_HIDE);
    // The copy starts at once, from the dialog's own loop.
    PostMessage(WM_COMMAND, IDOK, 0);
  } else if (m_pDeleteList == nullptr) {
    m_btnOk.ShowWindow(SW_HIDE);
    SetTimer(IDT_FILEINFO_CLOSE, kInfoBoxMilliseconds, nullptr);
  }
  SetForegroundWindow();
  return TRUE;
}

void CFileInfoDlg::OnPaint() {
  CPaintDC dc(this);
  m_Frame.PaintDlg(&dc);
}

BOOL CFileInfoDlg::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CFileInfoDlg::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(CVemoSkins::GetSkinInfo()->crSetupList);
  return m_Frame.GetBkBrush();
}

// Covers three cases: yes to an open question, the start of a delete or copy, and closing a plain
// information box. In copy mode the first OK is the one posted by OnInitDialog.
void CFileInfoDlg::OnOK() {
  if (m_nQuestion == 1) {
    m_nQuestion = 2;
    m_Progress.ShowWindow(SW_SHOW);
    m_btnOk.ShowWindow(SW_HIDE);
    SetWindowText(m_strTitle);
    if (m_pJob) m_pJob->Answer(true);
    Invalidate();
    return;
  }
  // The job object stays set after its work ends, so a further OK cannot start a second run.
  if (m_pJob) return;
  if (m_pDeleteList != nullptr && m_pCopyList == nullptr) {
    SetWindowText(GetString(118));
    m_btnOk.ShowWindow(SW_HIDE);
    Invalidate();
    StartWorker();
  } else if (m_pCopyList != nullptr) {
    StartWorker();
  } else {
    EndDialog(IDOK);
  }
}

// While a question is open, Cancel means no. Pressed again before the next question, it finds the
// state at 3 and stops the whole job. The worker also posts this command when it finishes without
// failures, so a successful run takes the same path and ends with IDOK.
void CFileInfoDlg::OnCancel() {
  if (m_nQuestion == 1) {
    // Only this item is skipped; the question's look stays until the next question or the end.
    m_nQuestion = 3;
    if (m_pJob) m_pJob->Answer(false);
    return;
  }
  if (!m_pJob) {
    EndDialog(IDCANCEL);
    return;
  }
  // Stop comes before Join so that a worker waiting for an answer wakes up. The worker's callbacks
  // post rather than send, so none of them waits for this thread while it is blocked.
  m_pJob->Stop();
  m_pJob->Join();
  m_pJob.reset();
  EndDialog(IDOK);
}

void CFileInfoDlg::OnTimer(UINT_PTR id) {
  if (id != IDT_FILEINFO_CLOSE) return;
  KillTimer(IDT_FILEINFO_CLOSE);
  EndDialog(IDOK);
}

void CFileInfoDlg::StartWorker() {
  m_pJob = std::make_unique<vemo::file::FileJob>(static_cast<IFileJobHost&>(*this), m_nFileKind);
  if (m_pCopyList != nullptr) {
    m_pJob->StartCopy(*m_pCopyList);
    return;
  }
  // The items are copied by value, without null entries, so the worker does not read the caller's
  // list from its own thread.
  std::vector<FILE_ITEM> items;
  items.reserve(m_pDeleteList->size());
  for (const FILE_ITEM* item : *m_pDeleteList) {
    if (item != nullptr) items.push_back(*item);
  }
  m_pJob->StartDelete(std::move(items));
}

void CFileInfoDlg::ShowText() {
  m_Text.SetWindowText(m_strText);
  m_Text.Invalidate();
}

// There is one slot for text, not a queue: if two texts arrive before the first post is handled,
// both posts show the second. A question's text stays put because the worker waits after sending
// it.
void CFileInfoDlg::TakePendingText() {
  std::lock_guard guard(m_TextLock);
  m_strText = m_strPending.c_str();
}

LRESULT CFileInfoDlg::OnWorkerText(WPARAM, LPARAM) {
  TakePendingText();
  ShowText();
  return 0;
}

LRESULT CFileInfoDlg::OnOverwrite(WPARAM, LPARAM) {
  TakePendingText();
  m_nQuestion = 1;
  m_btnOk.ShowWindow(SW_SHOW);
  m_Progress.ShowWindow(SW_HIDE);
  SetWindowText(GetString(122));
  ShowText();
  Invalidate();
  return 0;
}

LRESULT CFileInfoDlg::OnNoSpace(WPARAM, LPARAM) {
  TakePendingText();
  // Either answer only lets the worker leave its wait; the copy ends after both.
  m_nQuestion = 1;
  m_Progress.ShowWindow(SW_HIDE);
  SetWindowText(GetString(129));
  ShowText();
  Invalidate();
  return 0;
}

LRESULT CFileInfoDlg::OnProgress(WPARAM wparam, LPARAM) {
  m_Progress.SetPos(static_cast<int>(wparam));
  return 0;
}

LRESULT CFileInfoDlg::OnFailed(WPARAM wparam, LPARAM) {
  // The worker has ended; the box stays with the count until the user closes it.
  if (m_pJob) m_pJob->Join();
  const int failures = static_cast<int>(wparam);
  m_strText = mfc::Format(std::wstring_view(GetString(m_pCopyList != nullptr ? 126 : 127)), failures).c_str();
  // With no question open, Cancel closes the box again instead of sending an answer that the ended
  // worker would not read.
  m_nQuestion = 0;
  m_Progress.ShowWindow(SW_HIDE);
  m_btnOk.ShowWindow(SW_HIDE);
  SetWindowText(m_strTitle);
  ShowText();
  Invalidate();
  return 0;
}

void CFileInfoDlg::OnJobText(std::wstring text) {
  {
    // The text must be in place before the post, since the dialog's thread may handle the message
    // at once.
    std::lock_guard guard(m_TextLock);
    m_strPending = std::move(text);
  }
  ::PostMessage(m_hWnd, WM_FILEINFO_TEXT, 0, 0);
}

void CFileInfoDlg::OnJobProgress(int percent) {
  ::PostMessage(m_hWnd, WM_FILEINFO_PROGRESS, static_cast<WPARAM>(percent), 0);
}

void CFileInfoDlg::OnJobOverwrite(std::wstring text) {
  {
    std::lock_guard guard(m_TextLock);
    m_strPending = std::move(text);
  }
  ::PostMessage(m_hWnd, WM_FILEINFO_OVERWRITE, 0, 0);
}

void CFileInfoDlg::OnJobNoSpace(std::wstring text) {
  {
    std::lock_guard guard(m_TextLock);
    m_strPending = std::move(text);
  }
  ::PostMessage(m_hWnd, WM_FILEINFO_NOSPACE, 0, 0);
}

void CFileInfoDlg::OnJobFinished(int failures) {
  if (failures > 0) {
    ::PostMessage(m_hWnd, WM_FILEINFO_FAILED, static_cast<WPARAM>(failures), 0);
  } else {
    ::PostMessage(m_hWnd, WM_COMMAND, IDCANCEL, 0);
  }
}
