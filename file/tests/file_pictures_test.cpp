// Pictures: names, the search for a folder holding photos, child windows by class and driving the
// image viewer's address box.
#include <controls/controls.h>
#include <file/file_system.h>
#include <gtest/gtest.h>
#include <support/scoped_session.h>
#include <support/window_session.h>
#include <win/messages.h>
#include <win/queue.h>
#include <win/window.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using vemo::test::SessionTest;
using vemo::test::WindowSessionTest;

TEST(Pictures, NamesOfPhotos) {
  struct Case {
    const wchar_t* name;
    int picture;
  };
  const Case cases[] = {
      {L"a.jpg", 1}, {L"A.JPG", 1},     {L"photo.JpEg", 1},     {L".jpeg", 1}, {L".jpg", 0},         {L"jpg", 0},
      {L"a.png", 0}, {L"a.jpg.txt", 0}, {L"\\x\\IMG_1.jPg", 1}, {L"a.jpe", 0}, {L"folder.jpg\\", 0}, {L"", 0},
  };
  CFileSystem files;
  for (const Case& c : cases) {
    std::wstring name = c.name;
    EXPECT_EQ(files.IsPictureFile(name.data()), c.picture) << name;
  }
  EXPECT_EQ(files.IsPictureFile(nullptr), 0);
}

class PictureSearch : public SessionTest {
 protected:
  void Touch(const std::string& relative) { session_.WriteFile(relative, "x"); }
  // The folder found below `folder`, or "-" when none is.
  std::wstring Search(const wchar_t* folder) {
    wchar_t out[MAX_PATH] = L"-";
    const int found = CFileSystem().SearchPictures(folder, out);
    EXPECT_EQ(found, out[0] != L'-' ? 1 : 0);
    return out;
  }
};

TEST_F(PictureSearch, FirstFolderInListingOrder) {
  // "a" comes before "b.jpg" and is searched at once, so its deeper photo wins.
  Touch("USB Disk/Photos/a/notes.txt");
  Touch("USB Disk/Photos/a/deep/IMG.JPG");
  Touch("USB Disk/Photos/b.jpg");
  EXPECT_EQ(Search(L"\\USB Disk\\Photos"), L"\\USB Disk\\Photos\\a\\deep");
  // A photo in the folder itself, listed before any subfolder.
  Touch("USB Disk/Album/0.jpeg");
  Touch("USB Disk/Album/z/1.jpg");
  EXPECT_EQ(Search(L"\\USB Disk\\Album"), L"\\USB Disk\\Album");
}

TEST_F(PictureSearch, NothingFound) {
  Touch("USB Disk/Music/song.mp3");
  Touch("USB Disk/Music/.hidden/secret.jpg");
  Touch("USB Disk/Music/cover.png");
  std::filesystem::create_directories(session_.HostPath("USB Disk/Music/folder.jpg"));
  EXPECT_EQ(Search(L"\\USB Disk\\Music"), L"-");
  EXPECT_EQ(Search(L"\\USB Disk\\Missing"), L"-");
  wchar_t out[MAX_PATH];
  EXPECT_EQ(CFileSystem().SearchPictures(nullptr, out), 0);
}

TEST_F(PictureSearch, LinkedFoldersAreNotFollowed) {
  // A link back up the tree would otherwise be searched without end.
  Touch("USB Disk/Loop/readme.txt");
  std::filesystem::create_directory_symlink(session_.HostPath("USB Disk/Loop"),
                                            session_.HostPath("USB Disk/Loop/again"));
  EXPECT_EQ(Search(L"\\USB Disk\\Loop"), L"-");
}

// A window standing for the image viewer, made and served by its own thread: a frame titled
// "Image Viewer", a panel, a drop-down list and an edit box inside it, as the viewer's address bar.
class ViewerWindows {
 public:
  explicit ViewerWindows(bool addressBox = true) : address_box_(addressBox) {
    thread_ = std::thread([this] { Run(); });
    while (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~ViewerWindows() {
    PostThreadMessage(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND frame() const { return frame_; }
  HWND combo() const { return combo_; }
  HWND edit() const { return edit_; }
  HWND inner_edit() const { return inner_edit_; }

  std::wstring EditText() const {
    wchar_t text[512] = {};
    GetWindowText(edit_, text, 512);
    return text;
  }

 private:
  void Run() {
    vemo::controls::RegisterStandardControls();
    thread_id_ = GetCurrentThreadId();
    frame_ = CreateWindow(L"STATIC", L"Image Viewer", WS_POPUP | WS_VISIBLE, 0, 0, 800, 480, nullptr, nullptr, nullptr,
                          nullptr);
    // An edit box outside the drop-down list comes first and must not be the one typed into.
    HWND panel = CreateWindow(L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 800, 60, frame_, nullptr, nullptr, nullptr);
    inner_edit_ =
        CreateWindow(L"EDIT", L"search", WS_CHILD | WS_VISIBLE, 0, 0, 100, 30, panel, nullptr, nullptr, nullptr);
    combo_ = CreateWindow(L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE, 0, 60, 600, 40, panel, nullptr, nullptr, nullptr);
    if (address_box_)
      edit_ = CreateWindow(L"EDIT", L"\\old\\place", WS_CHILD | WS_VISIBLE, 0, 0, 560, 40, combo_, nullptr, nullptr,
                           nullptr);
    ready_ = true;
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    DestroyWindow(frame_);
  }

  const bool address_box_;
  std::thread thread_;
  std::atomic<bool> ready_{false};
  DWORD thread_id_ = 0;
  HWND frame_ = nullptr;
  HWND combo_ = nullptr;
  HWND edit_ = nullptr;
  HWND inner_edit_ = nullptr;
};

bool WaitFor(const std::function<bool()>& condition) {
  for (int i = 0; i < 200; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

class ImageViewer : public WindowSessionTest {};

TEST_F(ImageViewer, ChildWindowsByClassDepthFirst) {
  InChild([] {
    ViewerWindows viewer;
    CFileSystem files;
    struct Case {
      HWND parent;
      const wchar_t* className;
      HWND found;
    };
    const Case cases[] = {
        {viewer.frame(), L"combobox", viewer.combo()},   // class names match in any case
        {viewer.frame(), L"Edit", viewer.inner_edit()},  // the first in depth-first order
        {viewer.combo(), L"Edit", viewer.edit()},
        {viewer.edit(), L"Edit", nullptr},  // only descendants, never the window itself
        {viewer.frame(), L"LISTBOX", nullptr},
        {nullptr, L"Edit", nullptr},
        {viewer.frame(), nullptr, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(files.FindChildWnd(c.parent, c.className), c.found);
  });
}

TEST_F(ImageViewer, RunningViewerGetsTheFolderTyped) {
  InChild([] {
    ViewerWindows viewer;
    const auto start = std::chrono::steady_clock::now();
    CFileSystem().ExplorePictures(L"\\USB Disk\\Photos 2009");
    // Three steps of 200 ms before the box is typed into.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(590));
    // Select-all first, so the old address is replaced rather than added to.
    EXPECT_TRUE(WaitFor([&] { return viewer.EditText() == L"\\USB Disk\\Photos 2009"; })) << viewer.EditText();
    wchar_t other[64] = {};
    GetWindowText(viewer.inner_edit(), other, 64);
    EXPECT_STREQ(other, L"search");
  });
}

TEST_F(ImageViewer, ViewerWithoutAddressBoxIsLeftAlone) {
  InChild([] {
    // The drop-down list holds no edit box: nothing is typed anywhere.
    ViewerWindows viewer(false);
    CFileSystem().ExplorePictures(L"\\USB Disk");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    wchar_t other[64] = {};
    GetWindowText(viewer.inner_edit(), other, 64);
    EXPECT_STREQ(other, L"search");
  });
}

}  // namespace
