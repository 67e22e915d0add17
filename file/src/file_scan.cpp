#include "file_scan.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cwctype>
#include <mutex>

#include <sched.h>

#include <base/file.h>
#include <base/strings.h>
#include <base/vpath.h>
#include <file/file_system.h>
#include <gdi/surface.h>
#include <ipc/sync.h>
#include <mfc/dc.h>

#include "browser_layout.h"
#include "page_filter.h"
#include "type_icons.h"

namespace vemo::file {
namespace {

// The navigation program's data folders, each with a blank on either side.
constexpr std::wstring_view kNavigationFolders =
    L" WAYLINE RES LANG HELP SPEECH MAPS POIS APP ENV1200 ENV1200_RGB ENV1200_AV ";

// Rows go to the list in batches: the first screen as soon as it is known, then larger batches,
// so that the list is filled without one round trip to the dialog's thread per row.
constexpr std::size_t kFirstScreenRows = 48;
constexpr std::size_t kBatchRows = 1024;
constexpr auto kBatchAge = std::chrono::milliseconds(25);

bool Stopped(HANDLE stop) { return WaitForSingleObject(stop, 0) == WAIT_OBJECT_0; }

// Asking the stop event is a system call; a plain row is far cheaper, so long loops ask it only
// this often, which still stops them within a fraction of a millisecond.
constexpr std::size_t kStopCheckRows = 64;

std::wstring JoinPath(const std::wstring& folder, const wchar_t* name) {
  std::wstring path = folder;
  if (path.empty() || path.back() != L'\\') path += L'\\';
  return path + name;
}

// Fills the item in place: an item is over 2 KB, and a big folder has thousands.
void FillItem(FILE_ITEM& item, const wchar_t* name, const std::wstring& path, int type) {
  CopyText(name, item.szName, MAX_PATH);
  CopyText(path, item.szPath, MAX_PATH);
  item.nType = type;
  item.nImage = type;  // the type icons sit at the indices of their types
}

// The processors this program may run on: fewer than the machine has when it is pinned to some,
// and a decoder more than there are processors only takes turns with the others.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return static_cast<int>(std::thread::hardware_concurrency());
}

// Makes the photo page's tiles on several threads at once. Each is taken in list order, and the
// stop event (or the pool's end) stops every decoder before its next picture.
class ThumbnailPool {
 public:
  ThumbnailPool(const std::deque<FILE_ITEM>& items, COLORREF background, HANDLE stop, int decoders)
      : background_(background), stop_(stop), slots_(items.size()) {
    paths_.reserve(items.size());
    for (const FILE_ITEM& item : items) paths_.push_back(item.nType == FILETYPE_PICTURE ? item.szPath : L"");
    int count = decoders > 0 ? decoders : UsableProcessors();
    count = std::clamp(count, 1, 16);
    for (int i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~ThumbnailPool() {
    cancel_ = true;
    for (std::thread& worker : workers_) worker.join();
  }
  ThumbnailPool(const ThumbnailPool&) = delete;
  ThumbnailPool& operator=(const ThumbnailPool&) = delete;

  // Waits for tile i; false when the listing was stopped meanwhile.
  bool Take(std::size_t i, imaging::Image& out) {
    std::unique_lock hold(lock_);
    while (!slots_[i].done) {
      if (Stopped(stop_)) return false;
      ready_.wait_for(hold, std::chrono::milliseconds(5));
    }
    out = std::move(slots_[i].tile);
    return true;
  }
  bool Ready(std::size_t i) {
    std::lock_guard hold(lock_);
    return i < slots_.size() && slots_[i].done;
  }

 private:
  struct Slot {
    bool done = false;
    imaging::Image tile;
  };

  void Work() {
    for (;;) {
      const std::size_t i = next_.fetch_add(1);
      if (i >= slots_.size() || cancel_ || Stopped(stop_)) return;
      imaging::Image tile = paths_[i].empty() ? imaging::Image() : MakeThumbnail(paths_[i], background_);
      std::lock_guard hold(lock_);
      slots_[i].tile = std::move(tile);
      slots_[i].done = true;
      ready_.notify_all();
    }
  }

  const COLORREF background_;
  const HANDLE stop_;
  std::vector<std::wstring> paths_;
  std::mutex lock_;
  std::condition_variable ready_;
  std::vector<Slot> slots_;
  std::atomic<std::size_t> next_{0};
  std::atomic<bool> cancel_{false};
  std::vector<std::thread> workers_;
};

}  // namespace

bool IsNavigationFolder(std::wstring_view name) {
  std::wstring key = L" ";
  for (const wchar_t c : name) key += static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  key += L' ';
  return kNavigationFolders.find(key) != std::wstring_view::npos;
}

namespace {

// The listing in two steps. Read() puts the folders at the head of items and keeps the other names
// in listing order; AddFiles() then tests them for the page and appends the page's files. The
// folders are all known before any file is added, so a scan may insert the first rows while the
// rest are still being made, in the same order as when everything is made first.
class FolderReader {
 public:
  FolderReader(const ScanRequest& request, std::deque<FILE_ITEM>& items, HANDLE stop)
      : request_(request), items_(items), stop_(stop), path_(JoinPath(request.folder, L"")), prefix_(path_.size()) {}

  // False when the stop event ended it.
  bool Read() {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(JoinPath(request_.folder, L"*.*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return !Stopped(stop_);
    bool more = true;
    for (std::size_t seen = 0; more; more = FindNextFileW(search, &found) != FALSE, ++seen) {
      if (seen % kStopCheckRows == 0 && Stopped(stop_)) {
        FindClose(search);
        return false;
      }
      const wchar_t* name = found.cFileName;
      if (name[0] == L'.') continue;
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        files_.emplace_back(name);
        continue;
      }
      if (!SetPath(name) || (request_.browse && IsNavigationFolder(name))) continue;
      FillItem(items_.emplace_front(), name, path_, FILETYPE_FOLDER);
    }
    FindClose(search);
    return true;
  }

  // Adds files until items holds more than `wanted` items or no name is left; false when the stop
  // event ended it.
  bool AddFiles(std::size_t wanted) {
    while (items_.size() <= wanted && next_ < files_.size()) {
      if (next_ % kStopCheckRows == 0 && Stopped(stop_)) return false;
      const std::wstring& name = files_[next_++];
      if (!SetPath(name.c_str())) continue;
      const int type = GetPageFileType(request_.page, path_.c_str());
      if (type >= 0) FillItem(items_.emplace_back(), name.c_str(), path_, type);
    }
    return true;
  }

 private:
  // False for a path the system cannot hold, which is not offered.
  bool SetPath(const wchar_t* name) {
    path_.resize(prefix_);
    path_ += name;
    return path_.size() < MAX_PATH;
  }

  const ScanRequest& request_;
  std::deque<FILE_ITEM>& items_;
  const HANDLE stop_;
  std::vector<std::wstring> files_;
  std::size_t next_ = 0;
  std::wstring path_;
  const std::size_t prefix_;
};

}  // namespace

bool ListFolder(const ScanRequest& request, std::deque<FILE_ITEM>& items, HANDLE stop) {
  FolderReader reader(request, items, stop);
  return reader.Read() && reader.AddFiles(SIZE_MAX);
}

void RunScan(const ScanRequest& request, std::deque<FILE_ITEM>& items, HANDLE stop, ScanHost& host) {
  FolderReader reader(request, items, stop);
  if (!reader.Read()) return;

  // The photo page's decoders take every picture at once; the other pages make their items as
  // the rows go out, so that the first screen does not wait for the whole folder.
  const bool tiled = request.page == kPagePhoto;
  std::unique_ptr<ThumbnailPool> pool;
  if (tiled) {
    if (!reader.AddFiles(SIZE_MAX)) return;
    pool = std::make_unique<ThumbnailPool>(items, request.tileColour, stop, request.decoders);
  }

  std::vector<ScanRow> rows;
  bool firstScreenSent = false;
  auto lastSent = std::chrono::steady_clock::now();
  const auto send = [&] {
    if (rows.empty()) return;
    host.InsertRows(rows);
    rows.clear();
    firstScreenSent = true;
    lastSent = std::chrono::steady_clock::now();
  };

  for (std::size_t i = 0;; ++i) {
    if (!reader.AddFiles(i)) {
      send();
      return;
    }
    if (i >= items.size()) break;
    if ((tiled || i % kStopCheckRows == 0) && Stopped(stop)) {
      send();
      return;
    }
    ScanRow row;
    row.item = &items[i];
    if (tiled) {
      row.tiled = true;
      if (items[i].nType == FILETYPE_FOLDER) {
        row.tile = MakeFolderTile(request.tileColour);
      } else if (!pool->Take(i, row.tile)) {
        send();
        return;
      }
    }
    rows.push_back(std::move(row));
    const bool due = tiled ? !pool->Ready(i + 1)  // each tile shows as soon as nothing else is ready
                           : rows.size() >= (firstScreenSent ? kBatchRows : kFirstScreenRows) ||
                                 std::chrono::steady_clock::now() - lastSent >= kBatchAge;
    if (due || rows.size() >= kBatchRows) send();
  }
  send();
  host.ArrangeList();
}

imaging::Image MakeThumbnail(const std::wstring& path, COLORREF background) {
  const auto host = ResolveAnyPath(path);
  if (!host) return {};
  imaging::DecodeOptions options;
  options.fitWidth = kThumbSize;
  options.fitHeight = kThumbSize;
  imaging::Decoded decoded = imaging::DecodeFile(*host, options);
  if (!decoded.ok() || decoded.image.empty()) return {};
  const int width = decoded.image.width();
  const int height = decoded.image.height();
  int shownWidth = width, shownHeight = height;
  if (width > kThumbSize || height > kThumbSize) {
    const double scale = static_cast<double>(kThumbSize) / std::max(width, height);
    shownWidth = std::max(1, static_cast<int>(width * scale));
    shownHeight = std::max(1, static_cast<int>(height * scale));
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kThumbSize, kThumbSize);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, GetRValue(background) / 255.0, GetGValue(background) / 255.0, GetBValue(background) / 255.0);
  cairo_paint(cr);
  cairo_translate(cr, (kThumbSize - shownWidth) / 2, (kThumbSize - shownHeight) / 2);
  cairo_rectangle(cr, 0, 0, shownWidth, shownHeight);
  cairo_clip(cr);
  cairo_scale(cr, static_cast<double>(shownWidth) / width, static_cast<double>(shownHeight) / height);
  cairo_set_source_surface(cr, decoded.image.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return imaging::Image(surface);
}

imaging::Image MakeFolderTile(COLORREF background) {
  imaging::Image tile(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kThumbSize, kThumbSize));
  HBITMAP bitmap = tile.toBitmap();
  CDC dc;
  if (bitmap && dc.CreateCompatibleDC(nullptr)) {
    const HGDIOBJ old = ::SelectObject(dc.m_hDC, bitmap);
    dc.FillSolidRect(0, 0, kThumbSize, kThumbSize, background);
    DrawTypeIcon(dc, FILETYPE_FOLDER, (kThumbSize - kIconSize) / 2, (kThumbSize - kIconSize) / 2);
    ::SelectObject(dc.m_hDC, old);
  }
  if (bitmap) DeleteObject(bitmap);
  cairo_surface_mark_dirty(tile.surface());
  return tile;
}

ScanThread::~ScanThread() {
  // The dialog stops and closes its thread before it goes; this only guards a forgotten one.
  if (thread_.joinable()) thread_.join();
}

void ScanThread::Start(std::function<void()> body) {
  Close();
  ended_ = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([body = std::move(body), ended = ended_] {
    body();
    ended->store(true);
  });
}

void ScanThread::Close() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace vemo::file
