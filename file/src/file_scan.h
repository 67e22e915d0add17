// The browser's listing: reads one folder for one page, makes the thumbnails of the photo page, and
// hands the rows to the dialog's list in the order the list expects. It runs on the scan thread
// and stops as soon as the stop event is set.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <base/wintypes.h>
#include <file/file_items.h>
#include <imaging/imaging.h>

namespace vemo::file {

// One row for the list: the item it shows and, on the photo page, its 64 x 64 tile (an empty
// tile there means the picture could not be read).
struct ScanRow {
  FILE_ITEM* item = nullptr;
  bool tiled = false;
  imaging::Image tile;
};

// Where the rows go. Called on the scan thread; each call returns once the rows are in the list.
class ScanHost {
 public:
  virtual ~ScanHost() = default;
  virtual void InsertRows(std::vector<ScanRow>& rows) = 0;
  virtual void ArrangeList() = 0;
};

struct ScanRequest {
  std::wstring folder;
  int page = 0;
  bool browse = true;
  COLORREF tileColour = RGB(255, 255, 255);
  // How many pictures are decoded side by side on the photo page (0: one per processor the
  // program may run on).
  int decoders = 0;
};

// The navigation program's data folders, which browsing hides.
bool IsNavigationFolder(std::wstring_view name);

// Reads the folder into items: folders at the head (so the last listed comes first), files of the
// page at the tail in listing order. False when the stop event ended it early.
bool ListFolder(const ScanRequest& request, std::deque<FILE_ITEM>& items, HANDLE stop);

// The whole listing: ListFolder, then every item to the host, tiles first on the photo page, then
// the list arranged. Items inserted before a stop stay.
void RunScan(const ScanRequest& request, std::deque<FILE_ITEM>& items, HANDLE stop, ScanHost& host);

// The picture's thumbnail: scaled by 64 / its larger side when larger, centred on a 64 x 64 tile
// of the colour. Empty when the picture cannot be decoded.
imaging::Image MakeThumbnail(const std::wstring& path, COLORREF background);
// The folder icon centred on a 64 x 64 tile of the colour.
imaging::Image MakeFolderTile(COLORREF background);

// The scan thread. The dialog never waits for it: it asks it to stop through the event and polls
// Ended() from a timer, and only then closes it.
class ScanThread {
 public:
  ScanThread() = default;
  ~ScanThread();
  ScanThread(const ScanThread&) = delete;
  ScanThread& operator=(const ScanThread&) = delete;

  void Start(std::function<void()> body);
  // A thread was started and not yet closed.
  bool Exists() const { return thread_.joinable(); }
  bool Ended() const { return ended_->load(); }
  // Joins a thread that has ended (at once, since it has).
  void Close();

 private:
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> ended_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace vemo::file
