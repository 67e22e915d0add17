/*
 * Runs the category browser beside the track display: a tab click shows a loading message and sets
 * a timer, a worker thread loads the category, and its posted message leads to the filled list.
 * The dialog is told of changes through posted messages and timers. LoadSelectedCategory,
 * OnCategoryLoaded and the destructor join the worker through StopLoading, so the model must stay
 * alive until that join.
 */
#include "sources/now_playing_panel.h"

#include <skins/vemo_skins.h>
#include <sources/panel_layout.h>

using namespace vemo::sources;

CNowPlayingPanel::~CNowPlayingPanel() { StopLoading(); }

void CNowPlayingPanel::Setup(CDC* background, CWnd* dialog, IPlayerModel* model) {
  background_ = background;
  dialog_ = dialog;
  model_ = model;
  list_.Create(background, background, kListWidth, kListHeight);
  if (!font32_.GetSafeHandle()) {
    font32_.CreateFont(32, 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
    font28_.CreateFont(28, 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, L"Arial");
  }
}

void CNowPlayingPanel::Post(UINT message, WPARAM wParam) const {
  if (dialog_ && dialog_->GetSafeHwnd()) dialog_->PostMessage(message, wParam, 0);
}

void CNowPlayingPanel::BlitList(CDC* dc) {
  if (!dc) return;
  if (shown_) {
    dc->BitBlt(kListAt.x, kListAt.y, kListWidth, kListHeight, list_.GetDC(), 0, 0, SRCCOPY);
  } else if (background_) {
    dc->BitBlt(kListAt.x, kListAt.y, kListWidth, kListHeight, background_, kListAt.x, kListAt.y, SRCCOPY);
  }
}

void CNowPlayingPanel::ShowBrowser() {
  shown_ = true;
  if (dialog_ && dialog_->GetSafeHwnd()) dialog_->SetTimer(kHideBrowserTimer, kHideBrowserMs);
  Post(WM_BROWSER_SHOW, 0);
}

// Leaves shown_ as it is; only ResetBrowser clears it and the selected tab.
void CNowPlayingPanel::HideBrowser() {
  if (dialog_ && dialog_->GetSafeHwnd()) dialog_->KillTimer(kHideBrowserTimer);
  Post(WM_BROWSER_SHOW, 1);
}

void CNowPlayingPanel::ResetBrowser() {
  shown_ = false;
  selectedTab_ = -1;
}

// Returns 1 only for a tab; a click that plays a record or turns a page gives 0, as does any click
// while unlinked.
int CNowPlayingPanel::OnClick(int x, int y, IPlayerModel& model) {
  if (!model.GetPanelState().linked) return 0;
  for (int i = 0; i < 4; ++i) {
    if (!kTabs[i].rect.Contains(x, y)) continue;
    selectedTab_ = i;
    list_.DrawMessage(kListAt.x, kListAt.y, CVemoSkins::GetString(kTextLoading));
    shown_ = true;
    Post(WM_BROWSER_SHOW, 0);
    if (dialog_ && dialog_->GetSafeHwnd()) dialog_->SetTimer(kLoadCategoryTimer, kLoadCategoryMs);
    return 1;
  }
  if (!shown_ || !kBrowserArea.Contains(x, y)) return 0;
  const int hit = list_.HitTest(x - kListAt.x, y - kListAt.y);
  if (hit >= 0 && selectedTab_ >= 0) {
    const int category = kTabs[selectedTab_].category;
    const DB_CATEGORY entry = model.GetCategory(category);
    // The category is fetched afresh and may be shorter than the list on screen, so the hit is
    // checked against it.
    if (static_cast<std::size_t>(hit) < entry.records.size()) {
      model.SelectAndPlay(category, entry.records[static_cast<std::size_t>(hit)].index);
      HideBrowser();
    }
  } else if (hit == CBrowseList::kPaged) {
    list_.Draw(kListAt.x, kListAt.y);
    ShowBrowser();
  }
  return 0;
}

void CNowPlayingPanel::LoadSelectedCategory() {
  if (selectedTab_ < 0 || !model_ || loading_) return;
  // A worker that has cleared loading_ may still be joinable, and assigning to a joinable
  // std::thread ends the program.
  StopLoading();
  const int category = kTabs[selectedTab_].category;
  const HWND target = dialog_ ? dialog_->GetSafeHwnd() : nullptr;
  loading_ = true;
  IPlayerModel* model = model_;
  loader_ = std::thread([this, model, category, target] {
    model->LoadCategory(category);
    loading_ = false;
    if (target) ::PostMessage(target, WM_CATEGORY_LOADED, static_cast<WPARAM>(category), 0);
  });
}

void CNowPlayingPanel::OnCategoryLoaded(int category) {
  StopLoading();
  if (!model_ || !shown_ || selectedTab_ < 0) return;
  // Another tab chosen while this one loaded: load that one now.
  if (kTabs[selectedTab_].category != category) {
    // If tab 2 is chosen while tab 0 loads, the request for tab 2 returns early because loading_
    // is set. The end of the first load starts it here.
    LoadSelectedCategory();
    return;
  }
  FillList(category, *model_);
}

void CNowPlayingPanel::FillList(int category, const IPlayerModel& model) {
  const DB_CATEGORY entry = model.GetCategory(category);
  // A category with nothing loaded leaves the loading message in place.
  if (!entry.loaded) return;
  list_.Clear();
  for (const DB_RECORD& record : entry.records) list_.AddItem({record.name, record.value});
  list_.Draw(kListAt.x, kListAt.y);
  ShowBrowser();
}

void CNowPlayingPanel::StopLoading() {
  if (loader_.joinable()) loader_.join();
}
