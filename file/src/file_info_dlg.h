// CFileInfoDlg: File's small framed box in three modes. Information: a text that closes itself
// after 3 s. Delete: asks, then deletes the browser's selection in a worker. Copy: copies a list
// of items in a worker at once, asks before overwriting and stops when the target runs out of
// room. The worker talks to the dialog only by posting; the dialog never waits for it except
// after asking it to stop.
#pragma once

#include <file/file_items.h>
#include <gui/cool_button.h>
#include <gui/vemo_dialog.h>
#include <mfc/dialog.h>
#include <mfc/progress.h>
#include <mfc/static.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "file_job.h"

// Posted by the worker to the dialog.
inline constexpr UINT WM_FILEINFO_TEXT = 0x465;       // the worker's latest text is ready
inline constexpr UINT WM_FILEINFO_OVERWRITE = 0x466;  // the overwrite question
inline constexpr UINT WM_FILEINFO_NOSPACE = 0x467;    // the target is full; the work has stopped
inline constexpr UINT WM_FILEINFO_PROGRESS = 0x468;   // wParam: percent of the current file
inline constexpr UINT WM_FILEINFO_FAILED = 0x469;     // wParam: items that could not be done

inline constexpr UINT IDD_FILEINFO = 132;
inline constexpr UINT IDC_FILEINFO_TEXT = 1010;
inline constexpr UINT IDC_FILEINFO_PROGRESS = 1011;
inline constexpr UINT_PTR IDT_FILEINFO_CLOSE = 101;
inline constexpr UINT kInfoBoxMilliseconds = 3000;

class CFileInfoDlg : public CDialog, private vemo::file::IFileJobHost {
 public:
  explicit CFileInfoDlg(CWnd* parent = nullptr);
  ~CFileInfoDlg() override;
  CFileInfoDlg(const CFileInfoDlg&) = delete;
  CFileInfoDlg& operator=(const CFileInfoDlg&) = delete;

  // Set before DoModal.
  void SetTitle(const wchar_t* title);
  void SetText(const wchar_t* text);
  // Delete mode: the items (owned by the caller, alive until DoModal returns) and the browser's
  // page, whose listing decides which files inside a folder are deleted.
  void SetDeleteList(const std::vector<const FILE_ITEM*>* items, int page);
  // Copy mode: the jobs (owned by the caller) and the page, as above.
  void SetCopyList(const std::vector<COPY_ITEM>* items, int page);

  // The question state: 0 none, 1 waiting for the user, 2 yes, 3 no.
  int GetQuestionState() const { return m_nQuestion; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  void OnTimer(UINT_PTR id);
  LRESULT OnWorkerText(WPARAM wparam, LPARAM lparam);
  LRESULT OnOverwrite(WPARAM wparam, LPARAM lparam);
  LRESULT OnNoSpace(WPARAM wparam, LPARAM lparam);
  LRESULT OnProgress(WPARAM wparam, LPARAM lparam);
  LRESULT OnFailed(WPARAM wparam, LPARAM lparam);

 private:
  // Called on the worker's thread: each hands an owned copy over and posts.
  void OnJobText(std::wstring text) override;
  void OnJobProgress(int percent) override;
  void OnJobOverwrite(std::wstring text) override;
  void OnJobNoSpace(std::wstring text) override;
  void OnJobFinished(int failures) override;
  void TakePendingText();
  void ShowText();
  void StartWorker();

  CProgressCtrl m_Progress;
  CCoolButton m_btnOk;
  CCoolButton m_btnCancel;
  CStatic m_Text;
  CString m_strText;
  CVemoDialog m_Frame;
  CString m_strTitle;
  CFont m_Font;
  const std::vector<const FILE_ITEM*>* m_pDeleteList = nullptr;
  const std::vector<COPY_ITEM>* m_pCopyList = nullptr;
  int m_nFileKind = 0;
  int m_nQuestion = 0;
  std::unique_ptr<vemo::file::FileJob> m_pJob;
  // The worker's latest text, taken by the dialog's thread when the post arrives.
  std::mutex m_TextLock;
  std::wstring m_strPending;
};
