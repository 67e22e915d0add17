// The browser's set-up, navigation, listing and closing.
#include "file_browser_dlg.h"

#include <base/file.h>
#include <base/strings.h>
#include <core/paramkeys.h>
#include <core/vemocore.h>
#include <gui/draw.h>
#include <ipc/sync.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <win/dbt.h>

#include "browser_layout.h"
#include "page_filter.h"
#include "type_icons.h"

using namespace vemo::file;

namespace {

// The page's folder on the internal storage, or null for pages without one.
struct PageFolder {
  const wchar_t* key;
  const wchar_t* fallback;
};
constexpr PageFolder kPageFolders[4] = {
    {PARAM_KEY_AUDIO_PATH, L"\\NAND Flash\\Audio"},
    {PARAM_KEY_VIDEO_PATH, L"\\NAND Flash\\Video"},
    {PARAM_KEY_PHOTO_PATH, L"\\NAND Flash\\Photo"},
    {PARAM_KEY_OTHER_PATH, L"\\NAND Flash\\Other"},
};

}  // namespace

// The flags decide the start page once. In open mode the first match of audio, video and programs
// wins and the page then stays, since ChangePage reads a new page only in browse mode.
CFileBrowserDlg::CFileBrowserDlg(DWORD flags, OpenCallback callback, HWND* slot, CWnd* parent)
    : CDialog(kBrowserTemplate, parent), m_pCallback(callback), m_pSlot(slot), m_dwFlags(flags) {
  m_rcDialog = CRect(0, 0, kScreenWidth, kScreenHeight);
  if (IsBrowse()) {
    // Video opens first only when it is asked for without audio; BROWSER_AUDIO and BROWSER_VIDEO
    // together start on audio.
    m_nCurrentPage = (flags & BROWSER_VIDEO) && !(flags & BROWSER_AUDIO) ? kPageVideo : kPageAudio;
  } else if (flags & BROWSER_AUDIO) {
    m_nCurrentPage = kPageAudio;
  } else if (flags & BROWSER_VIDEO) {
    m_nCurrentPage = kPageVideo;
  } else if (flags & BROWSER_PROGRAMS) {
    m_nCurrentPage = kPagePrograms;
  } else {
    m_nCurrentPage = kPageAudio;  // no caller asks for nothing; audio is the common case
  }
}

CFileBrowserDlg::~CFileBrowserDlg() {
  // Normally the thread has ended and the event is closed before the dialog ends.
  if (m_hStopEvent) {
    // The handle is closed last because a running scan was given it and may still test it.
    SetEvent(m_hStopEvent);
    m_ScanThread.Close();
    CloseHandle(m_hStopEvent);
  }
}

const CMessageMap& CFileBrowserDlg::GetThisMessageMap() {
  static const CMessageMap map{&CDialog::GetThisMessageMap(),
                               {
                                   On::Paint<&CFileBrowserDlg::OnPaint>(),
                                   On::EraseBkgnd<&CFileBrowserDlg::OnEraseBkgnd>(),
                                   On::Timer<&CFileBrowserDlg::OnTimer>(),
                                   On::LButtonDown<&CFileBrowserDlg::OnLButtonDown>(),
                                   On::Close<&CFileBrowserDlg::OnClose>(),
                                   On::Command<&CFileBrowserDlg::OnCloseButton>(kIdClose),
                                   On::Command<&CFileBrowserDlg::OnLocButton>(kIdLoc),
                                   On::Command<&CFileBrowserDlg::OnUsbButton>(kIdUsb),
                                   On::Command<&CFileBrowserDlg::OnSdButton>(kIdSd),
                                   On::Command<&CFileBrowserDlg::OnOptionButton>(kIdOption),
                                   On::Command<&CFileBrowserDlg::OnAllButton>(kIdAll),
                                   On::Command<&CFileBrowserDlg::OnUpButton>(kIdUp),
                                   On::Command<&CFileBrowserDlg::OnMenuDelete>(kRowDelete),
                                   On::Command<&CFileBrowserDlg::OnMenuCopy1>(kRowCopy1),
                                   On::Command<&CFileBrowserDlg::OnMenuCopy2>(kRowCopy2),
                                   On::Command<&CFileBrowserDlg::OnMenuOpen>(kRowOpen),
                                   On::Notify<&CFileBrowserDlg::OnListClick>(NM_CLICK, kIdList),
                                   On::Notify<&CFileBrowserDlg::OnListDoubleClick>(NM_DBLCLK, kIdList),
                                   On::Notify<&CFileBrowserDlg::OnListBeginDrag>(LVN_BEGINDRAG, kIdList),
                                   On::Message<&CFileBrowserDlg::OnInsertRows>(WM_BROWSER_INSERT_ROWS),
                                   On::Message<&CFileBrowserDlg::OnArrange>(WM_BROWSER_ARRANGE),
                                   On::Message<&CFileBrowserDlg::OnDeviceChange>(WM_DEVICECHANGE),
                               }};
  return map;
}

// The order matters: CreateButtons needs the font of the titles and the colour sampled from the
// background, and on the programs page it also changes the current disk, which UpdateButtonStates
// and SetRootFolder must already see.
BOOL CFileBrowserDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  HideMouse();
  if (m_pSlot) *m_pSlot = m_hWnd;
  // Manual reset, initially unset: once set it stays set however often the scan tests it, so it
  // has to be reset by hand before the next scan starts.
  m_hStopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);

  CClientDC screen(this);
  m_Background.Create(&screen, kScreenWidth, kScreenHeight);
  if (HBITMAP normal = CVemoSkins::LoadBitmapW(L"NORMAL", 0)) {
    m_Background.LoadBitmapW(normal);
  } else {
    m_Background.GetDC()->FillSolidRect(0, 0, kScreenWidth, kScreenHeight, RGB(0x20, 0x40, 0x78));
  }
  // m_Screen holds the composed picture that OnPaint copies out, while m_Background keeps the bare
  // skin to draw on again.
  m_Screen.Create(&screen, kScreenWidth, kScreenHeight);
  m_Screen.GetDC()->BitBlt(0, 0, kScreenWidth, kScreenHeight, m_Background.GetDC(), 0, 0, SRCCOPY);
  // Sampled from the skin so that buttons and menu match the picture under them; this has to come
  // after the background is loaded.
  m_crButtonBk = m_Background.GetDC()->GetPixel(kButtonColourAt.x, kButtonColourAt.y);

  CreateTitles();
  CreateButtons();
  CreateList();
  CreateMenu();

  UpdateMenuTexts();
  UpdateButtonStates();
  SetRootFolder();
  MoveWindow(0, 0, kScreenWidth, kScreenHeight);
  // The first listing waits until the dialog shows, so a slow disk never delays it.
  SetTimer(kTimerFirstListing, kPollMs, nullptr);
  return TRUE;
}

void CFileBrowserDlg::CreateTitles() {
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  RECT area = kTitleArea.Rect();
  m_Titles.Init(m_Background.GetDC(), &area, m_hWnd);
  m_Titles.SetColor(skin->crTab, skin->crTabSelected);
  if (IsBrowse()) {
    // The titles go in by page number, because ChangePage takes the selected index as the new
    // page. A title added or moved here must match the page constants.
    for (const int text : {95, 96, 97, 98, 119}) m_Titles.InsertPage(CVemoSkins::GetString(text), kTitleWidth, nullptr);
    m_Titles.SelectPage(m_nCurrentPage);
  } else {
    if (m_nCurrentPage == kPageAudio) {
      m_Titles.InsertPage(CVemoSkins::GetString(111), kWideTitleWidth, nullptr);
    } else if (m_nCurrentPage == kPageVideo) {
      m_Titles.InsertPage(CVemoSkins::GetString(96), kTitleWidth, nullptr);
    } else {
      m_Titles.InsertPage(CVemoSkins::GetString(132), kWideTitleWidth, nullptr);
    }
    // The only title has index 0 whatever the page is, so in open mode the index says nothing
    // about m_nCurrentPage.
    m_Titles.SelectPage(0);
  }
  m_Titles.Draw(m_Screen.GetDC());
}

void CFileBrowserDlg::CreateButtons() {
  const SKIN_INFO* skin = CVemoSkins::GetSkinInfo();
  CFont* font = m_Titles.GetFont();
  const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

  m_btnClose.Create(L"X", style, kClose.Rect(), this, kIdClose);
  m_btnClose.SetCBStyle(CBSTYLE_ROUNDBORDER);
  m_btnClose.SetBkDC(m_Background.GetDC());
  m_btnClose.SetTextColor(skin->crSetupButton);
  m_btnClose.SetBorderColor(skin->crSetupButton);
  m_btnClose.SetFont(font);

  const bool single = IsSingleSelect();
  struct Spec {
    CCoolButton& button;
    int id;
    int text;
    Box at;
  };
  const Spec specs[] = {
      {m_btnOption, kIdOption, IsBrowse() ? 102 : 104, kOption},
      {m_btnAll, kIdAll, 103, kAll},
      {m_btnUp, kIdUp, 128, single ? kUpSingle : kUp},
      {m_btnLoc, kIdLoc, 99, kLoc},
      {m_btnUsb, kIdUsb, 100, kUsb},
      {m_btnSd, kIdSd, 101, kSd},
  };
  for (const Spec& spec : specs) {
    spec.button.Create(CVemoSkins::GetString(spec.text), style, spec.at.Rect(), this, static_cast<UINT>(spec.id));
    spec.button.SetCBStyle(CBSTYLE_3DBORDER);
    spec.button.SetBkColor(m_crButtonBk);
    spec.button.SetTextColor(skin->crSetupButton);
    spec.button.SetFont(font);
  }
  // Hiding the button also turns off its key, since PreTranslateMessage acts on '2' only while the
  // button is visible and enabled.
  if (single) m_btnAll.ShowWindow(SW_HIDE);
  // The programs page has no folder on the internal storage, so it starts on the SD card and
  // offers no way to switch to the internal one.
  if (m_nCurrentPage == kPagePrograms) {
    m_btnLoc.ShowWindow(SW_HIDE);
    m_nCurrentDisk = DISKID_SD;
  }
}

void CFileBrowserDlg::CreateList() {
  // The list sorts by name as rows go in, so a row's position says nothing about the order in
  // which the scan found it.
  DWORD style = WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SORTASCENDING | LVS_SHOWSELALWAYS | LVS_AUTOARRANGE;
  if (IsSingleSelect()) style |= LVS_SINGLESEL;
  m_List.Create(style, kList.Rect(), this, kIdList);

  m_crListBk = CVemoSkins::GetSkinInfo()->crSetupListBk;
  m_IconList.Create(kIconSize, kIconSize, ILC_MASK | ILC_COLOR32, kTypeIconCount, 16);
  // The type icons take the first places of the list; RefreshList cuts the list back to
  // kTypeIconCount images and so keeps just these.
  AddTypeIcons(m_IconList);
  m_List.SetImageList(&m_IconList, LVSIL_NORMAL);
  m_List.SetBkColor(m_crListBk);
  m_List.SetTextBkColor(m_crListBk);
  m_ListFont.CreateFont(22, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, FF_SWISS,
                        L"Arial");
  m_List.SetFont(&m_ListFont);
  // Six columns across the list leave room for the names of songs and pictures.
  m_List.SetIconSpacing(kIconSpacing, 0);
  m_ThumbList.Create(kThumbSize, kThumbSize, ILC_COLOR24, 0, 64);
  m_ThumbList.SetBkColor(m_crListBk);
  if (m_nCurrentPage == kPagePhoto) m_List.SetImageList(&m_ThumbList, LVSIL_NORMAL);
}

void CFileBrowserDlg::CreateMenu() {
  m_Menu.SetMenuWidth(kMenuWidth);
  m_Menu.SetBkColor(m_crButtonBk);
  m_Menu.SetTextColor(CVemoSkins::GetReserveColor(m_crButtonBk));
  m_Menu.AddItem(kRowDelete, CVemoSkins::GetString(105));
  m_Menu.AddItem(COOLMENU_SEPARATOR, nullptr);
  m_Menu.AddItem(kRowCopy1, CVemoSkins::GetString(107));
  m_Menu.AddItem(kRowCopy2, CVemoSkins::GetString(108));
  m_Menu.AddItem(COOLMENU_SEPARATOR, nullptr);
  m_Menu.AddItem(kRowOpen, CVemoSkins::GetString(110));
  // The menu opens upwards, with its bottom edge on the top of the option button. Its height
  // depends on the rows, so Init comes after the last AddItem.
  m_Menu.Init(kOption.left, kOption.top - m_Menu.GetTotalHeight(), this);
}

// A USB disk or SD card has one root for all pages; only on the internal storage does the page
// choose the folder, from the stored setting or else its fallback.
void CFileBrowserDlg::SetRootFolder() {
  if (m_nCurrentDisk != DISKID_NAND) {
    CFileSystem::GetDiskPath(m_szCurrentFolder, m_nCurrentDisk);
    return;
  }
  // Guards the table index, as the overview and programs pages have no entry in kPageFolders.
  if (m_nCurrentPage < 0 || m_nCurrentPage > kPageOther) return;
  const PageFolder& folder = kPageFolders[m_nCurrentPage];
  CVemoCore::GetStrParam(folder.key, m_szCurrentFolder, MAX_PATH, folder.fallback);
}

// Goes to the root of the given disk and lists it, even if that disk is already the current one.
// Button states are left to the callers, which update them afterwards.
void CFileBrowserDlg::ChangeDisk(int disk) {
  m_nCurrentDisk = disk;
  SetRootFolder();
  RefreshList();
}

LRESULT CFileBrowserDlg::OnDeviceChange(WPARAM event, LPARAM) {
  if (event == DBT_DEVICEARRIVAL || event == DBT_DEVICEREMOVECOMPLETE) FollowDisks();
  return TRUE;
}

void CFileBrowserDlg::FollowDisks() {
  // The internal storage can't be removed, so only the captions and buttons need an update while
  // it is shown.
  if (m_nCurrentDisk != DISKID_NAND) {
    const bool present = CFileSystem::FindDisk(m_nCurrentDisk) != 0;
    if (!present && m_nCurrentPage != kPagePrograms) {
      ChangeDisk(DISKID_NAND);
    } else if (present != m_bListedDiskPresent) {
      ChangeDisk(m_nCurrentDisk);
    }
  }
  UpdateMenuTexts();
  UpdateButtonStates();
}

void CFileBrowserDlg::OnLocButton() {
  if (m_nCurrentDisk != DISKID_NAND) ChangeDisk(DISKID_NAND);
  UpdateButtonStates();
}

void CFileBrowserDlg::OnUsbButton() {
  if (CFileSystem::GetUSBDiskCount() == 0) return;
  // The search goes on from the last USB disk chosen, not from the current disk, so a visit to the
  // internal storage or an SD card doesn't lose the place in the round.
  const int next = CFileSystem::GetNextUSBDisk(m_nLastUSBDisk);
  // With a single disk that is already shown, the next one is the same; leaving here keeps the
  // open folder instead of jumping back to the root.
  if (next == m_nCurrentDisk) return;
  m_nLastUSBDisk = next;
  ChangeDisk(next);
  UpdateButtonStates();
}

void CFileBrowserDlg::OnSdButton() {
  if (CFileSystem::GetSDCardCount() == 0) return;
  const int next = CFileSystem::GetNextSDCard(m_nLastSDCard);
  if (next == m_nCurrentDisk) return;
  m_nLastSDCard = next;
  ChangeDisk(next);
  UpdateButtonStates();
}

void CFileBrowserDlg::OnUpButton() {
  wchar_t root[MAX_PATH] = {};
  const int page = m_nCurrentPage;
  if (m_nCurrentDisk != DISKID_NAND) {
    CFileSystem::GetDiskPath(root, m_nCurrentDisk);
  } else if (page >= 0 && page <= kPageOther) {
    CVemoCore::GetStrParam(kPageFolders[page].key, root, MAX_PATH, kPageFolders[page].fallback);
  }
  const std::size_t rootLength = std::wcslen(root);
  std::wstring folder = m_szCurrentFolder;
  // The root is recognised by length alone: a path no longer than the root has nothing left to
  // cut.
  if (folder.size() <= rootLength) return;
  const auto cut = folder.find_last_of(L'\\');
  // With the root "\NAND Flash\Audio" (17 characters), "\NAND Flash\Audio\Rock" has its last
  // backslash at 17 and is cut to the root itself. A root that ends in a backslash puts the cut
  // inside the root, so the root is copied whole and keeps that backslash.
  if (cut == std::wstring::npos || cut < rootLength) {
    folder.assign(root);  // never above the root
  } else {
    folder.resize(cut);
  }
  vemo::CopyText(folder, m_szCurrentFolder, MAX_PATH);
  RefreshList();
}

void CFileBrowserDlg::OnAllButton() {
  const int count = m_List.GetItemCount();
  for (int i = 0; i < count; ++i) m_List.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  m_List.SetFocus();
  UpdateButtonStates();
}

void CFileBrowserDlg::OnLButtonDown(UINT, CPoint point) {
  if (m_Titles.OnMouseClick(point)) ChangePage();
}

void CFileBrowserDlg::ChangePage() {
  // In open mode the index is always 0 and would replace the real page.
  if (IsBrowse()) m_nCurrentPage = m_Titles.GetSelectedIndex();
  // Image numbers of rows count within one of the two lists, so the list must change together with
  // the page.
  m_List.SetImageList(m_nCurrentPage == kPagePhoto ? &m_ThumbList : &m_IconList, LVSIL_NORMAL);
  m_Titles.Draw(m_Screen.GetDC());
  const RECT titles = kTitleRow.Rect();
  InvalidateRect(&titles, FALSE);
  SetRootFolder();
  RefreshList();
  UpdateButtonStates();
}

void CFileBrowserDlg::OnListClick(NMHDR*, LRESULT*) { UpdateButtonStates(); }
void CFileBrowserDlg::OnListBeginDrag(NMHDR*, LRESULT*) { UpdateButtonStates(); }

// Handles key releases for the dialog and its child windows before they are dispatched, so the
// keys work whichever control has the focus. A handled key is swallowed even when its button can't
// be used just then.
BOOL CFileBrowserDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYUP && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
    const auto usable = [](CWnd& button) { return button.IsWindowVisible() && button.IsWindowEnabled(); };
    switch (msg->wParam) {
      case VK_BACK:
      case '3': OnUpButton(); return TRUE;
      case VK_PRIOR:
      case VK_NEXT:
        if (m_Titles.OnKeyPress(static_cast<BYTE>(msg->wParam))) ChangePage();
        return TRUE;
      case '1':
        if (usable(m_btnOption)) OnOptionButton();
        return TRUE;
      case '2':
        if (usable(m_btnAll)) OnAllButton();
        return TRUE;
      case '5':
        if (usable(m_btnUsb)) OnUsbButton();
        return TRUE;
      case '6':
        if (usable(m_btnSd)) OnSdButton();
        return TRUE;
      default: break;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// ---- listing -------------------------------------------------------------------------------------

void CFileBrowserDlg::RefreshList() {
  if (m_bEnding) return;
  // The overview has no rows, so a scan still running isn't stopped here; the next page that needs
  // the list deals with it.
  if (IsBrowse() && m_nCurrentPage == kPageOverview) {
    m_List.ShowWindow(SW_HIDE);
    DrawOverview();
    return;
  }
  // Waiting here could hang both threads, because the scan may be inside SendMessage to this
  // window. So the stop is asked and a timer calls again. Folder and page are read when the scan
  // finally starts, so several changes made meanwhile end in one listing of the latest choice.
  if (m_ScanThread.Exists()) {
    if (!m_ScanThread.Ended()) {
      SetEvent(m_hStopEvent);
      SetTimer(kTimerRefreshRetry, kPollMs, nullptr);
      return;
    }
    m_ScanThread.Close();
    // Reset only after the old thread has ended, or that thread could miss the stop; left set, it
    // would stop the new scan at once.
    ResetEvent(m_hStopEvent);
  }
  m_bListedDiskPresent = m_nCurrentDisk == DISKID_NAND || CFileSystem::FindDisk(m_nCurrentDisk) != 0;
  // Rows hold the addresses of their items, so they go before m_Items is emptied. Both steps need
  // the scan thread gone, as it works on m_Items by reference.
  m_List.DeleteAllItems();
  m_Items.clear();
  // An index of -1 removes all the images. Thumbnails of the last photo listing stay in memory
  // while other pages are shown.
  if (m_nCurrentPage == kPagePhoto) m_ThumbList.Remove(-1);
  while (m_IconList.GetImageCount() > kTypeIconCount) m_IconList.Remove(m_IconList.GetImageCount() - 1);
  m_List.ShowWindow(SW_SHOW);
  StartScan();
}

void CFileBrowserDlg::StartScan() {
  // The thread gets its own copy of the request, so a change of page or folder in the dialog can't
  // alter a scan that is under way.
  ScanRequest request;
  request.folder = m_szCurrentFolder;
  request.page = m_nCurrentPage;
  request.browse = IsBrowse();
  request.tileColour = m_crListBk;
  m_ScanThread.Start([this, request] { RunScan(request, m_Items, m_hStopEvent, *this); });
}

// Runs on the scan thread. SendMessage returns only when OnInsertRows is done, so the address of
// the caller's vector stays valid and the two threads never use the rows at the same time.
void CFileBrowserDlg::InsertRows(std::vector<ScanRow>& rows) {
  ::SendMessage(m_hWnd, WM_BROWSER_INSERT_ROWS, rows.size(), reinterpret_cast<LPARAM>(&rows));
}

void CFileBrowserDlg::ArrangeList() { ::SendMessage(m_hWnd, WM_BROWSER_ARRANGE, 0, 0); }

LRESULT CFileBrowserDlg::OnInsertRows(WPARAM, LPARAM lparam) {
  auto& rows = *reinterpret_cast<std::vector<ScanRow>*>(lparam);
  LVITEM entry;
  entry.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
  for (ScanRow& row : rows) {
    FILE_ITEM& item = *row.item;
    // Tiles become images here, on the dialog's thread, which owns the image list. A picture
    // without a tile keeps -1 and is listed by name alone.
    if (row.tiled) {
      item.nImage = -1;
      if (!row.tile.empty()) {
        HBITMAP tile = row.tile.toBitmap();
        // The image list takes its own copy of the pixels, so the bitmap is deleted right after.
        item.nImage = ImageList_Add(m_ThumbList, tile, nullptr);
        ::DeleteObject(tile);
      }
    }
    entry.iItem = m_List.GetItemCount();
    entry.pszText = item.szName;
    entry.iImage = item.nImage;
    // Ties the row to its FILE_ITEM whatever place sorting gives it; the item must outlive the
    // row.
    entry.lParam = reinterpret_cast<LPARAM>(&item);
    m_List.InsertItem(&entry);
  }
  return 0;
}

LRESULT CFileBrowserDlg::OnArrange(WPARAM, LPARAM) {
  m_List.Arrange(LVA_ALIGNTOP);
  return 0;
}

// Never blocks. On true the thread is closed and the event is ready for another scan; on false the
// caller must return and leave the rest to the handler of timerId.
bool CFileBrowserDlg::StopScan(UINT_PTR timerId) {
  if (!m_ScanThread.Exists()) return true;
  if (!m_ScanThread.Ended()) {
    SetEvent(m_hStopEvent);
    SetTimer(timerId, kPollMs, nullptr);
    return false;
  }
  m_ScanThread.Close();
  ResetEvent(m_hStopEvent);
  return true;
}

void CFileBrowserDlg::OnTimer(UINT_PTR id) {
  switch (id) {
    case kTimerFirstListing:
      KillTimer(kTimerFirstListing);
      RefreshList();
      break;
    case kTimerRefreshRetry:
      // The timer keeps running until the thread has ended. With the thread closed and the event
      // reset, RefreshList then goes straight to a new scan.
      if (!m_ScanThread.Ended()) break;
      KillTimer(kTimerRefreshRetry);
      m_ScanThread.Close();
      ResetEvent(m_hStopEvent);
      RefreshList();
      break;
    case kTimerDeferredOpen:
      KillTimer(kTimerDeferredOpen);
      // The selection may have gone between setting the timer and its tick.
      if (m_List.GetSelectedCount() > 0) OpenSelection();
      break;
    case kTimerCloseRetry:
      if (!m_ScanThread.Ended()) break;
      KillTimer(kTimerCloseRetry);
      m_ScanThread.Close();
      ResetEvent(m_hStopEvent);
      // Passes on the result kept by the first call, which now finds no thread and goes through to
      // EndDialog.
      EndBrowser(m_nEndResult);
      break;
    default: CWnd::OnTimer(id); break;
  }
}

// ---- closing ---------------------------------------------------------------------------------------

void CFileBrowserDlg::EndBrowser(int result) {
  m_nEndResult = result;
  if (!m_bEnding) {
    // From here RefreshList does nothing, so no new scan can start while the old one is ending. A
    // second close during the wait skips this block and just asks for the stop again.
    m_bEnding = true;
    KillTimer(kTimerFirstListing);
    KillTimer(kTimerRefreshRetry);
    KillTimer(kTimerDeferredOpen);
  }
  if (!StopScan(kTimerCloseRetry)) return;  // the timer comes back here once the thread has ended
  if (m_hStopEvent) {
    CloseHandle(m_hStopEvent);
    // Null tells the destructor that nothing is left to stop or close.
    m_hStopEvent = nullptr;
  }
  // Comes last, since the scan thread sends to this window and holds a reference to the dialog.
  EndDialog(result);
}

void CFileBrowserDlg::OnCloseButton() { EndBrowser(IDCANCEL); }
void CFileBrowserDlg::OnClose() { EndBrowser(IDCANCEL); }
// Overrides the default, which would end the dialog at once, even with a scan still running.
void CFileBrowserDlg::OnCancel() { EndBrowser(IDCANCEL); }

// ---- painting --------------------------------------------------------------------------------------

void CFileBrowserDlg::OnPaint() {
  CPaintDC dc(this);
  const CRect& dirty = static_cast<const CRect&>(dc.m_ps.rcPaint);
  // Nothing is drawn here: other methods draw into m_Screen and invalidate the area they changed,
  // and only that part is copied.
  dc.BitBlt(dirty.left, dirty.top, dirty.Width(), dirty.Height(), m_Screen.GetDC(), dirty.left, dirty.top, SRCCOPY);
}

// OnPaint covers every dirty pixel, so erasing first would only cause flicker.
BOOL CFileBrowserDlg::OnEraseBkgnd(CDC*) { return TRUE; }
