// The copy and delete box and the information box, headless, driven the way a tap would: by
// commands posted to the box from outside its loop.
#include <file/file_system.h>
#include <gtest/gtest.h>
#include <win/headless.h>
#include <win/win.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "file_fixture.h"
#include "file_help_dlg.h"
#include "file_info_dlg.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Looks up to 500 times, 10 ms apart, so it gives up after about five seconds and returns null. A
// null title matches a dialog with any title.
HWND WaitForBox(const wchar_t* title) {
  for (int i = 0; i < 500; ++i) {
    if (HWND box = FindWindow(CDialog::kClassName, title)) return box;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return nullptr;
}

class FileInfoDlgTest : public vemo::file::testing::FileSessionTest {
 protected:
  // The display is chosen here in the parent, so the child that InChild forks inherits the
  // variable. The base SetUp must still be called, since it installs the skin's images and texts.
  void SetUp() override {
    setenv("VEMO_DISPLAY", "headless", 1);
    FileSessionTest::SetUp();
  }
  // Runs `drive` on a thread of its own while the box runs modally here.
  int Run(CFileInfoDlg& box, const std::function<void()>& drive) {
    // The driver has to start first, because DoModal holds this thread until the box ends. The
    // join lets callers read what the driver wrote without a lock.
    std::thread driver(drive);
    const int result = box.DoModal();
    driver.join();
    return result;
  }
  static FILE_ITEM Item(const wchar_t* path, int type) {
    FILE_ITEM item;
    // The path must be shorter than MAX_PATH - 1 characters: wcsncpy then fills the rest of that
    // count with zeros, which ends the string.
    std::wcsncpy(item.szPath, path, MAX_PATH - 1);
    item.nType = type;
    return item;
  }
};

TEST_F(FileInfoDlgTest, InformationBoxClosesAfterThreeSeconds) {
  InChild([&] {
    const auto start = Clock::now();
    CFileSystem::ShowInfoDlg(L"Note", L"Something to say");
    const auto took = Clock::now() - start;
    // The lower bound sits 100 ms under the three seconds, so slight timer differences do not fail
    // the test.
    EXPECT_GE(took, std::chrono::milliseconds(2900));
    // By itself, not held open: the bound leaves room for a loaded machine's sanitizer build, which
    // once took 1.9 s more than the timer to make, paint and close the box.
    EXPECT_LT(took, std::chrono::milliseconds(8000));
  });
}

TEST_F(FileInfoDlgTest, CancelAtTheQuestionDeletesNothing) {
  InChild([&] {
    session_.WriteFile("NAND Flash/Audio/a.mp3", "x");
    const FILE_ITEM item = Item(L"\\NAND Flash\\Audio\\a.mp3", FILETYPE_AUDIO);
    // The list holds pointers, so the item has to stay alive until Run returns.
    const std::vector<const FILE_ITEM*> items{&item};
    CFileInfoDlg box;
    box.SetTitle(L"Delete");
    box.SetText(L"Delete the selected items?");
    box.SetDeleteList(&items, 0);
    std::set<std::uint32_t> textColours;
    const int result = Run(box, [&] {
      HWND window = WaitForBox(L"Delete");
      ASSERT_NE(window, nullptr);
      // The question is drawn: the text area holds more than its background.
      for (int i = 0; i < 100 && textColours.size() <= 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Each round starts empty, so the count comes from one pass over the window and not from
        // colours gathered across several paints.
        textColours.clear();
        if (auto* display = vemo::win::CurrentHeadless()) {
          // Samples every third pixel, 39 rows by 174 columns. Two colours or fewer count as not
          // drawn yet and lead to another round, up to 100.
          for (int y = 50; y < 165; y += 3)
            for (int x = 20; x < 540; x += 3) textColours.insert(display->Pixel(window, x, y));
        }
      }
      PostMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_GT(textColours.size(), 2u);
    EXPECT_TRUE(fs::exists(session_.HostPath("NAND Flash/Audio/a.mp3")));
  });
}

TEST_F(FileInfoDlgTest, OkDeletesAndEndsWithOk) {
  InChild([&] {
    session_.WriteFile("NAND Flash/Audio/a.mp3", "x");
    // This file is not on the delete list and must survive, which shows that the box removes only
    // what it was given.
    session_.WriteFile("NAND Flash/Audio/b.txt", "x");
    const FILE_ITEM a = Item(L"\\NAND Flash\\Audio\\a.mp3", FILETYPE_AUDIO);
    const std::vector<const FILE_ITEM*> items{&a};
    CFileInfoDlg box;
    box.SetTitle(L"Delete");
    box.SetText(L"Delete the selected items?");
    box.SetDeleteList(&items, 0);
    const int result = Run(box, [&] {
      HWND window = WaitForBox(L"Delete");
      ASSERT_NE(window, nullptr);
      PostMessage(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Audio/a.mp3")));
    EXPECT_TRUE(fs::exists(session_.HostPath("NAND Flash/Audio/b.txt")));
  });
}

TEST_F(FileInfoDlgTest, CopyAsksBeforeOverwritingAndCopiesOnOk) {
  InChild([&] {
    session_.WriteFile("NAND Flash/Audio/a.mp3", "new");
    // The target already exists, which brings up the overwrite question, and its different content
    // shows afterwards whether the copy replaced it.
    session_.WriteFile("USB Disk/a.mp3", "old");
    std::vector<COPY_ITEM> items(1);
    std::wcscpy(items[0].szSource, L"\\NAND Flash\\Audio\\a.mp3");
    std::wcscpy(items[0].szTarget, L"\\USB Disk\\a.mp3");
    CFileInfoDlg box;
    box.SetTitle(L"Copy");
    box.SetCopyList(&items, 0);
    std::atomic<int> question{0};
    const int result = Run(box, [&] {
      // The title turns to the overwrite question while the worker waits.
      HWND window = nullptr;
      for (int i = 0; i < 500 && window == nullptr; ++i) {
        window = FindWindow(CDialog::kClassName, L"File Exists");
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      ASSERT_NE(window, nullptr);
      // Read before OK is posted, because the answer may change the state.
      question = box.GetQuestionState();
      PostMessage(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(question, 1);
    EXPECT_EQ(result, IDOK);
    std::ifstream in(session_.HostPath("USB Disk/a.mp3"));
    // The empty braces make the end-of-stream iterator, so the whole file is read.
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "new");
  });
}

TEST_F(FileInfoDlgTest, HelpPageClosesOnClose) {
  InChild([&] {
    // Both flags start at the failing value, so a driver that finds no window and returns early
    // fails both checks.
    std::atomic<bool> editable{true};
    std::atomic<bool> found{false};
    std::thread driver([&] {
      HWND window = WaitForBox(nullptr);
      if (!window) return;
      HWND text = nullptr;
      for (int i = 0; i < 500 && text == nullptr; ++i) {
        text = GetDlgItem(window, IDC_FILEHELP_TEXT);
        if (!text) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      found = text != nullptr;
      editable = text != nullptr && (GetWindowLong(text, GWL_STYLE) & ES_READONLY) == 0;
      // Posted even when the text control was not found, so that ShowHelpDlg can return and the
      // checks below report the failure.
      PostMessage(window, WM_COMMAND, IDCANCEL, 0);
    });
    CFileSystem::ShowHelpDlg(nullptr, L"Help", L"Line\r\nLine\r\nLine", 0x94393A);
    driver.join();
    EXPECT_TRUE(found);
    EXPECT_FALSE(editable);
  });
}

}  // namespace
