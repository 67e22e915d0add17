// CNowPlayingPanel: the left half of the Dockel and Vantis screens. It draws the record line, play
// state, position, track texts, times and progress bar from the player model, the four category tabs
// above them, and the browser that a tab opens over the panel. A category is loaded off the window
// thread (one round trip a record); the list shows a loading text meanwhile and the screen keeps
// answering taps and media codes.
#pragma once

#include <mfc/gdiobj.h>
#include <mfc/wnd.h>
#include <sources/browse_list.h>
#include <sources/player_types.h>

#include <atomic>
#include <thread>

class CNowPlayingPanel {
 public:
  CNowPlayingPanel() = default;
  ~CNowPlayingPanel();
  CNowPlayingPanel(const CNowPlayingPanel&) = delete;
  CNowPlayingPanel& operator=(const CNowPlayingPanel&) = delete;

  void Setup(CDC* background, CWnd* dialog, IPlayerModel* model);
  void SetTextColor(COLORREF colour) { textColour_ = colour; }

  void DrawInfo(CDC* dc, const IPlayerModel& model);
  void DrawTabs(CDC* dc, const PANEL_STATE& state);
  void DrawStatus(CDC* dc, const IPlayerModel& model);
  void BlitList(CDC* dc);

  void ShowBrowser();
  void HideBrowser();
  void ResetBrowser();
  // 1 when a tab was hit.
  int OnClick(int x, int y, IPlayerModel& model);
  // Timer 107: the selected tab's category is loaded on a worker; WM_CATEGORY_LOADED follows.
  void LoadSelectedCategory();
  // The dialog's answer to WM_CATEGORY_LOADED.
  void OnCategoryLoaded(int category);
  void FillList(int category, const IPlayerModel& model);
  // Waits for a category load that is still running (the model must be closed first, so it ends soon).
  void StopLoading();

  bool IsBrowserShown() const { return shown_; }
  int SelectedTab() const { return selectedTab_; }
  bool IsLoading() const { return loading_.load(); }
  CBrowseList& List() { return list_; }

 private:
  void Post(UINT message, WPARAM wParam) const;

  CDC* background_ = nullptr;
  CWnd* dialog_ = nullptr;
  IPlayerModel* model_ = nullptr;
  CBrowseList list_;
  CFont font32_;
  CFont font28_;
  COLORREF textColour_ = 0xFFFFFF;
  int selectedTab_ = -1;
  bool shown_ = false;
  std::thread loader_;
  std::atomic<bool> loading_{false};
};
