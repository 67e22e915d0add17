// How fast the browser fills its list: 20,000 mixed files on the audio and Other pages, 200 photos
// of 8 megapixels on the photo page, and the storage overview. Each page change is a tap on its
// title, timed until the first screen of rows is painted and until every row is in.
//
// Beside the browser, the same listing is measured with one synchronous insert per row (what a
// scan that sends every row on its own costs) and with the thumbnails decoded one by one.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include <controls/listview.h>
#include <core/vemocore.h>
#include <file/file_system.h>
#include <ipc/sync.h>
#include <mfc/listctrl.h>
#include <support/scoped_session.h>
#include <win/input.h>
#include <win/queue.h>
#include <win/window.h>

#include "browser_layout.h"
#include "file_browser_dlg.h"
#include "file_scan.h"
#include "page_filter.h"

namespace {

namespace fs = std::filesystem;
using namespace vemo::file;
using Clock = std::chrono::steady_clock;

constexpr int kMixedFiles = 20000;
constexpr int kAudioRows = kMixedFiles / 2;  // .mp3 and .wma; the other half is Other's
constexpr int kPhotos = 200;
constexpr int kPhotoWidth = 3264, kPhotoHeight = 2448;  // 8 megapixels
constexpr int kFirstScreenRows = 30;                    // what the 760 x 390 list shows at once

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Pump() {
  MSG msg;
  while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (CWnd::WalkPreTranslateTree(&msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void WriteJpeg(const fs::path& path, int seed) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, out);
  info.image_width = kPhotoWidth;
  info.image_height = kPhotoHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> row(kPhotoWidth * 3);
  while (info.next_scanline < info.image_height) {
    const unsigned y = info.next_scanline;
    for (int x = 0; x < kPhotoWidth; ++x) {
      // Gradients with some texture, so the file is the size of a real photograph's.
      row[x * 3] = static_cast<JSAMPLE>((x + seed * 40) & 0xFF);
      row[x * 3 + 1] = static_cast<JSAMPLE>((y / 2 + ((x * 7 + y * 13 + seed) % 31)) & 0xFF);
      row[x * 3 + 2] = static_cast<JSAMPLE>(((x ^ y) + seed) & 0xFF);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(out);
}

// One private session and root for the whole program, with the skin, the mixed folder and the
// photos made once.
struct World {
  vemo::test::ScopedSession session;
  World() {
    ::setenv("VEMO_DISPLAY", "headless", 1);
    const fs::path home = session.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
    // The mixed folder serves as both the audio and the Other folder.
    const fs::path mixed = session.HostPath("NAND Flash/Mixed");
    fs::create_directories(mixed);
    const char* kinds[] = {".mp3", ".doc", ".wma", ".txt"};
    for (int i = 0; i < kMixedFiles; ++i) {
      std::ofstream(mixed / ("track " + std::to_string(i) + kinds[i % 4])) << "x";
    }
    const wchar_t folder[] = L"\\NAND Flash\\Mixed";
    CVemoCore::SetParam(L"audio_path", PARAM_STRING, folder, sizeof folder);
    CVemoCore::SetParam(L"other_path", PARAM_STRING, folder, sizeof folder);
    const fs::path photos = session.HostPath("NAND Flash/Photo");
    fs::create_directories(photos);
    constexpr int kDistinct = 4;
    for (int i = 0; i < kDistinct; ++i) WriteJpeg(photos / ("photo" + std::to_string(i) + ".jpg"), i);
    for (int i = kDistinct; i < kPhotos; ++i) {
      fs::copy_file(photos / ("photo" + std::to_string(i % kDistinct) + ".jpg"),
                    photos / ("photo" + std::to_string(i) + ".jpg"));
    }
  }
};

World& TheWorld() {
  static World world;
  return world;
}

// The browser on the headless screen, driven by taps on its titles.
class Browser {
 public:
  Browser() : dialog_(BROWSER_AUDIO | BROWSER_MODE_BROWSE, nullptr, nullptr) {
    dialog_.CreatePopup(kBrowserTemplate, nullptr);
    dialog_.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dialog_.m_hWnd);
    list_ = ::GetDlgItem(dialog_.m_hWnd, kIdList);
  }
  ~Browser() {
    ::PostMessage(dialog_.m_hWnd, WM_CLOSE, 0, 0);
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (dialog_.IsWindowVisible() && Clock::now() < end) Pump();
    dialog_.DestroyWindow();
  }
  int Count() const { return static_cast<int>(::SendMessage(list_, LVM_GETITEMCOUNT, 0, 0)); }

  struct Timing {
    double firstMs = 0;
    double allMs = 0;
  };
  // Taps a page's title and waits until `rows` rows are in.
  Timing Show(int page, int rows) {
    const POINT title{kTitleArea.left + page * kTitleWidth + kTitleWidth / 2, kTitleArea.top + 25};
    const auto start = Clock::now();
    vemo::win::InjectMouse(WM_LBUTTONDOWN, title, MK_LBUTTON);
    vemo::win::InjectMouse(WM_LBUTTONUP, title, 0);
    Timing timing;
    bool first = false;
    const auto end = start + std::chrono::seconds(60);
    while (Clock::now() < end) {
      Pump();
      const int count = Count();
      // A tap answered before the old page's rows are gone does not count.
      if (!first && count >= std::min(rows, kFirstScreenRows) && Page() == page) {
        ::UpdateWindow(list_);
        timing.firstMs = Ms(Clock::now() - start);
        first = true;
      }
      if (first && count == rows) {
        timing.allMs = Ms(Clock::now() - start);
        return timing;
      }
    }
    return timing;
  }

 private:
  int Page() const {
    // The first row tells which page is shown: Other lists .doc and .txt files.
    wchar_t text[MAX_PATH] = {};
    LVITEM item;
    item.mask = LVIF_TEXT;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    ::SendMessage(list_, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item));
    const std::wstring name = text;
    if (name.ends_with(L".jpg")) return kPagePhoto;
    if (name.ends_with(L".doc") || name.ends_with(L".txt")) return kPageOther;
    return kPageAudio;
  }

  CFileBrowserDlg dialog_;
  HWND list_ = nullptr;
};

void ReportTimings(benchmark::State& state, double first, double all, int n) {
  state.counters["first_screen_ms"] = first / n;
  state.counters["all_rows_ms"] = all / n;
}

// Audio and Other in turn: every iteration is a page change to a 10,000-row page of 20,000 files.
void BM_BrowserMixedFolderPageChange(benchmark::State& state) {
  TheWorld();
  Browser browser;
  browser.Show(kPageOther, kMixedFiles - kAudioRows);
  double first = 0, all = 0;
  int n = 0;
  bool audio = true;
  for (auto _ : state) {
    const auto t = browser.Show(audio ? kPageAudio : kPageOther, audio ? kAudioRows : kMixedFiles - kAudioRows);
    state.SetIterationTime(t.allMs / 1000);
    first += t.firstMs;
    all += t.allMs;
    ++n;
    audio = !audio;
  }
  ReportTimings(state, first, all, n);
}
BENCHMARK(BM_BrowserMixedFolderPageChange)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// From the audio page to 200 photos of 8 megapixels.
void BM_BrowserPhotoPage(benchmark::State& state) {
  TheWorld();
  Browser browser;
  double first = 0, all = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    browser.Show(kPageAudio, kAudioRows);
    state.ResumeTiming();
    const auto t = browser.Show(kPagePhoto, kPhotos);
    state.SetIterationTime(t.allMs / 1000);
    first += t.firstMs;
    all += t.allMs;
    ++n;
  }
  ReportTimings(state, first, all, n);
}
BENCHMARK(BM_BrowserPhotoPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// The overview of the internal storage, whose four folders hold the 20,000 files and the photos.
void BM_BrowserOverview(benchmark::State& state) {
  TheWorld();
  const wchar_t mixed[] = L"\\NAND Flash\\Mixed";
  CVemoCore::SetParam(L"video_path", PARAM_STRING, mixed, sizeof mixed);
  Browser browser;
  const POINT title{kTitleArea.left + kPageOverview * kTitleWidth + kTitleWidth / 2, kTitleArea.top + 25};
  const POINT audio{kTitleArea.left + kTitleWidth / 2, kTitleArea.top + 25};
  for (auto _ : state) {
    state.PauseTiming();
    vemo::win::InjectMouse(WM_LBUTTONDOWN, audio, MK_LBUTTON);
    vemo::win::InjectMouse(WM_LBUTTONUP, audio, 0);
    Pump();
    state.ResumeTiming();
    const auto start = Clock::now();
    vemo::win::InjectMouse(WM_LBUTTONDOWN, title, MK_LBUTTON);
    vemo::win::InjectMouse(WM_LBUTTONUP, title, 0);
    Pump();  // the overview is drawn and painted on the tap
    state.SetIterationTime(Ms(Clock::now() - start) / 1000);
  }
}
BENCHMARK(BM_BrowserOverview)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

// ---- the listing on its own, beside its alternatives ----------------------------------------------

constexpr UINT WM_ONE_ROW = WM_USER + 1;
constexpr UINT WM_ROWS = WM_USER + 2;

// A window with the browser's list, filled by a scan thread through one of two hosts.
class CListHolder : public CWnd {
 public:
  CListCtrl list;
  CImageList thumbs;
  BOOL Make() {
    if (!CreateEx(0, nullptr, L"holder", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr, nullptr)) return FALSE;
    thumbs.Create(kThumbSize, kThumbSize, ILC_COLOR24, 0, 64);
    return list.Create(WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_SORTASCENDING | LVS_SHOWSELALWAYS, kList.Rect(), this,
                       kIdList);
  }
  void Insert(ScanRow& row) {
    int image = row.item->nImage;
    if (row.tiled && !row.tile.empty()) {
      HBITMAP tile = row.tile.toBitmap();
      image = ImageList_Add(thumbs, tile, nullptr);
      ::DeleteObject(tile);
    }
    LVITEM entry;
    entry.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    entry.iItem = list.GetItemCount();
    entry.pszText = row.item->szName;
    entry.iImage = image;
    entry.lParam = reinterpret_cast<LPARAM>(row.item);
    list.InsertItem(&entry);
  }
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (msg == WM_ONE_ROW) {
      Insert(*reinterpret_cast<ScanRow*>(lparam));
      return 0;
    }
    if (msg == WM_ROWS) {
      for (ScanRow& row : *reinterpret_cast<std::vector<ScanRow>*>(lparam)) Insert(row);
      return 0;
    }
    return CWnd::WindowProc(msg, wparam, lparam);
  }
};

class Host : public ScanHost {
 public:
  Host(HWND window, bool perRow) : window_(window), perRow_(perRow) {}
  void InsertRows(std::vector<ScanRow>& rows) override {
    if (!perRow_) {
      ::SendMessage(window_, WM_ROWS, 0, reinterpret_cast<LPARAM>(&rows));
      return;
    }
    for (ScanRow& row : rows) ::SendMessage(window_, WM_ONE_ROW, 0, reinterpret_cast<LPARAM>(&row));
  }
  void ArrangeList() override {}

 private:
  HWND window_;
  bool perRow_;
};

// Lists a folder into a fresh list while this thread serves the list; returns first-screen and
// all-rows times.
Browser::Timing ListOnce(const ScanRequest& request, bool perRow, int rows) {
  CListHolder holder;
  holder.Make();
  HANDLE stop = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  std::deque<FILE_ITEM> items;
  Host host(holder.m_hWnd, perRow);
  const auto start = Clock::now();
  std::atomic<bool> done{false};
  std::thread scan([&] {
    RunScan(request, items, stop, host);
    done = true;
  });
  Browser::Timing timing;
  bool first = false;
  while (!done || holder.list.GetItemCount() < rows) {
    Pump();
    if (!first && holder.list.GetItemCount() >= std::min(rows, kFirstScreenRows)) {
      ::UpdateWindow(holder.list.m_hWnd);
      timing.firstMs = Ms(Clock::now() - start);
      first = true;
    }
    if (done && holder.list.GetItemCount() >= rows) break;
  }
  timing.allMs = Ms(Clock::now() - start);
  scan.join();
  CloseHandle(stop);
  holder.DestroyWindow();
  return timing;
}

void BM_ListAudioRows(benchmark::State& state) {
  TheWorld();
  const bool perRow = state.range(0) == 1;
  ScanRequest request;
  request.folder = L"\\NAND Flash\\Mixed";
  request.page = kPageAudio;
  double first = 0, all = 0;
  int n = 0;
  for (auto _ : state) {
    const auto t = ListOnce(request, perRow, kAudioRows);
    state.SetIterationTime(t.allMs / 1000);
    first += t.firstMs;
    all += t.allMs;
    ++n;
  }
  ReportTimings(state, first, all, n);
  state.SetLabel(perRow ? "one synchronous insert per row" : "rows sent in batches");
}
BENCHMARK(BM_ListAudioRows)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_PhotoThumbnails(benchmark::State& state) {
  TheWorld();
  ScanRequest request;
  request.folder = L"\\NAND Flash\\Photo";
  request.page = kPagePhoto;
  request.decoders = static_cast<int>(state.range(0));
  double first = 0, all = 0;
  int n = 0;
  for (auto _ : state) {
    const auto t = ListOnce(request, false, kPhotos);
    state.SetIterationTime(t.allMs / 1000);
    first += t.firstMs;
    all += t.allMs;
    ++n;
  }
  ReportTimings(state, first, all, n);
  state.SetLabel(request.decoders == 1 ? "decoded one by one" : "decoded side by side");
}
BENCHMARK(BM_PhotoThumbnails)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
