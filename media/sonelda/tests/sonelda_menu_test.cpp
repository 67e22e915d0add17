// Sonelda's menu items that open File's dialogs: adding files through the open dialog, browsing,
// and saving the list with its "saved" box. File's dialogs run modally on the screen's thread, as
// they do in the program; a driver thread plays the user's finger on them.
#include <controls/listview.h>
#include <media_engine/play_list_file.h>
#include <mfc/listctrl.h>
#include <skins/vemo_skins.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>

#include "sonelda_screen_fixture.h"

namespace vemo::sonelda::testing {
namespace {

using namespace std::chrono_literals;

// The browser's controls by id.
constexpr int kBrowserList = 1001;
constexpr int kBrowserUsb = 1004;
constexpr int kBrowserOption = 1005;
constexpr int kBrowserAll = 1006;
// The text of File's information box.
constexpr int kInfoBoxText = 1010;

template <typename Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit = 10s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

// What the driver sees of File's browser and does to it; every call is made from the driver thread.
class BrowserHand {
 public:
  ~BrowserHand() { list_.Detach(); }
  bool WaitForBrowser() {
    if (!WaitFor([this] { return (dialog_ = Find()) != nullptr; })) return false;
    list_.Attach(::GetDlgItem(dialog_, kBrowserList));
    return true;
  }
  static HWND Find() {
    HWND found = nullptr;
    ::EnumWindows(
        [](HWND w, LPARAM out) {
          if (!::IsWindowVisible(w) || !::GetDlgItem(w, kBrowserList)) return TRUE;
          *reinterpret_cast<HWND*>(out) = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  bool Open() const { return dialog_ && ::IsWindow(dialog_); }
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (int i = 0, n = list_.GetItemCount(); i < n; ++i) names.emplace_back(list_.GetItemText(i, 0).GetString());
    return names;
  }
  bool WaitForNames(const std::vector<std::wstring>& names) const {
    return WaitFor([&] { return Names() == names; });
  }
  bool WaitForName(const std::wstring& name) const {
    return WaitFor([&] {
      const std::vector<std::wstring> names = Names();
      return std::find(names.begin(), names.end(), name) != names.end();
    });
  }
  void Select(int i) { list_.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED); }
  int Selected() const { return static_cast<int>(list_.GetSelectedCount()); }
  void Press(int id) const { ::PostMessage(dialog_, WM_COMMAND, static_cast<WPARAM>(id), 0); }
  void Close() const {
    if (Open()) ::PostMessage(dialog_, WM_CLOSE, 0, 0);
  }

 private:
  HWND dialog_ = nullptr;
  CListCtrl list_;
};

class SoneldaMenu : public SoneldaScreen {
 protected:
  // Chooses a menu item of the screen while `script` drives, on a thread of its own, the dialog
  // the item opens; returns when the item's work is done.
  void ChooseWhile(CSoneldaDlg& dialog, UINT item, const std::function<void()>& script) {
    std::thread driver([&] {
      script();
      // Whatever a failed script left open ends now, so that the modal loop returns.
      WaitFor([] {
        const HWND open = BrowserHand::Find();
        if (open) ::PostMessage(open, WM_CLOSE, 0, 0);
        return open == nullptr;
      });
    });
    {
      ClockTicker ticker(*clock_, dialog.GetSafeHwnd());
      ::SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, item, 0);
    }
    driver.join();
  }

  // Tracks listed by Last.list before the screen starts.
  void ListBeforeStart(const std::vector<std::wstring>& paths, int index) {
    const std::vector<std::byte> bytes = EncodePlayList(paths, index, 0, 0);
    std::ofstream(session_.HostPath("NAND Flash/Audio/Last.list"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
};

// ---- add files --------------------------------------------------------------------------------

enum class Before { kNothingListed, kPlaying, kPaused, kStopped };

struct AddCase {
  const char* name;
  Before before;
  int index;  // the index after adding
  int state;  // the source's state after adding: 1 playing, 0 paused
};

void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class AddFiles : public SoneldaMenu, public ::testing::WithParamInterface<AddCase> {};

// The user goes to the USB disk, enters a folder, chooses all three songs in it and opens them.
// One of them is listed already and stays where it is; the others follow the list in the order
// the dialog shows them.
TEST_P(AddFiles, ChosenSongsFollowTheListAndWhatPlaysGoesOn) {
  const AddCase c = GetParam();
  const std::wstring x = Track("USB Disk/Album/x.mp3"), y = Track("USB Disk/Album/y.mp3"),
                     z = Track("USB Disk/Album/z.mp3");
  // Something the dialog lists first in the audio folder, to see that its first listing is done.
  fs::create_directories(session_.HostPath("NAND Flash/Audio/Empty"));
  std::vector<std::wstring> expected{x, y, z};
  if (c.before != Before::kNothingListed) {
    const std::vector<std::wstring> listed{Track("Music/a.mp3"), Track("Music/b.mp3"), y};
    ListBeforeStart(listed, 1);
    expected = listed;
    expected.push_back(x);
    expected.push_back(z);
  }
  WithScreen([&](CSoneldaDlg& dialog, const auto& settle) {
    const HWND w = dialog.GetSafeHwnd();
    ASSERT_EQ(dialog.Source().GetCount(), c.before == Before::kNothingListed ? 0 : 3);
    if (c.before != Before::kNothingListed) {
      ASSERT_EQ(dialog.Source().GetIndex(), 1);
    }
    if (c.before == Before::kPaused) ::SendMessage(w, WM_CORE_COMMAND, CORE_CMD_PAUSE, 0);
    if (c.before == Before::kStopped) ::SendMessage(w, WM_CORE_COMMAND, CORE_CMD_STOP, 0);
    settle(100);

    ChooseWhile(dialog, kIdAddFiles, [] {
      BrowserHand hand;
      ASSERT_TRUE(hand.WaitForBrowser()) << "the open dialog never showed";
      ASSERT_TRUE(hand.WaitForName(L"Empty"));
      hand.Press(kBrowserUsb);
      ASSERT_TRUE(hand.WaitForNames({L"Album"}));
      hand.Select(0);
      hand.Press(kBrowserOption);
      ASSERT_TRUE(hand.WaitForNames({L"x.mp3", L"y.mp3", L"z.mp3"}))
          << "one chosen folder is entered; shown: " << ::testing::PrintToString(hand.Names());
      hand.Press(kBrowserAll);
      ASSERT_TRUE(WaitFor([&] { return hand.Selected() == 3; }));
      hand.Press(kBrowserOption);
      EXPECT_TRUE(WaitFor([&] { return !hand.Open(); })) << "the choice ends the dialog";
    });
    settle(1200);
    EXPECT_EQ(ListedPaths(dialog), expected);
    EXPECT_EQ(dialog.ListPanel().GetCount(), static_cast<int>(expected.size())) << "the list panel is refilled";
    EXPECT_EQ(dialog.Source().GetIndex(), c.index);
    EXPECT_EQ(dialog.Source().GetState(), c.state);
    EXPECT_EQ(CVemoCore::GetAppStatus(kAppId), c.state == 1 ? kStatusPlaying : kStatusIdle);
  });
}

INSTANTIATE_TEST_SUITE_P(Sonelda, AddFiles,
                         ::testing::Values(AddCase{"IntoAnEmptyListTheFirstPlays", Before::kNothingListed, 0, 1},
                                           AddCase{"WhilePlaying", Before::kPlaying, 1, 1},
                                           AddCase{"WhilePausedStaysPausedWhereItWas", Before::kPaused, 1, 0},
                                           AddCase{"WhenStoppedTheFirstPlays", Before::kStopped, 0, 1}),
                         [](const ::testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// ---- browse -----------------------------------------------------------------------------------

// Manager, as far as a list handed over by the browser goes: it passes code 22 on to the player.
class CManagerStandIn : public CWnd {
 public:
  BOOL Make() {
    if (!CreateEx(0, nullptr, L"manager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr)) return FALSE;
    CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_RUNNING);
    CVemoCore::SetAppMainWnd(APP_ID_MANAGER, m_hWnd);
    return TRUE;
  }
  std::atomic<int> handedOver{0};

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (msg == WM_CORE_COMMAND && wparam == CORE_CMD_MP3) {
      CVemoCore::SendAppMsg(kAppId, 0, CORE_CMD_MP3);
      ++handedOver;
      return 0;
    }
    return CWnd::WindowProc(msg, wparam, lparam);
  }
};

// While the browser is open the user plays a folder's songs from it, and a listed song is deleted
// from its disk. When the browser closes the songs follow the list, the deleted one has left it,
// and the song that played still plays at its place.
TEST_F(SoneldaMenu, BrowsingHandsOverAFoldersSongsAndDropsDeletedOnes) {
  const std::vector<std::wstring> listed{Track("Music/a.mp3"), Track("Music/b.mp3"), Track("Music/c.mp3")};
  const std::wstring x = Track("NAND Flash/Audio/Album/x.mp3"), y = Track("NAND Flash/Audio/Album/y.mp3");
  ListBeforeStart(listed, 1);
  const fs::path deleted = session_.HostPath("Music/c.mp3");
  WithScreen([&](CSoneldaDlg& dialog, const auto& settle) {
    ASSERT_EQ(ListedPaths(dialog), listed);
    ASSERT_EQ(dialog.Source().GetIndex(), 1);
    CManagerStandIn manager;
    ASSERT_TRUE(manager.Make());

    ChooseWhile(dialog, kIdBrowse, [&] {
      BrowserHand hand;
      ASSERT_TRUE(hand.WaitForBrowser()) << "the browser never showed";
      ASSERT_TRUE(hand.WaitForName(L"Album"));
      const std::vector<std::wstring> names = hand.Names();
      hand.Select(static_cast<int>(std::find(names.begin(), names.end(), L"Album") - names.begin()));
      hand.Press(IDOK);
      ASSERT_TRUE(hand.WaitForNames({L"x.mp3", L"y.mp3"})) << "OK on a folder enters it";
      hand.Press(kBrowserAll);
      ASSERT_TRUE(WaitFor([&] { return hand.Selected() == 2; }));
      hand.Press(IDOK);
      ASSERT_TRUE(WaitFor([&] { return manager.handedOver > 0; })) << "the browser never handed the songs over";
      fs::remove(deleted);
      hand.Close();
    });
    settle(1200);
    EXPECT_EQ(ListedPaths(dialog), (std::vector<std::wstring>{listed[0], listed[1], x, y}));
    EXPECT_EQ(dialog.ListPanel().GetCount(), 4);
    EXPECT_EQ(dialog.Source().GetIndex(), 1);
    EXPECT_EQ(dialog.Source().GetState(), 1);
    EXPECT_EQ(manager.handedOver, 1);
    manager.DestroyWindow();
  });
}

// ---- save list --------------------------------------------------------------------------------

// Chooses "save list" and returns the text of every information box that showed meanwhile.
std::vector<std::wstring> SaveWatchingBoxes(CSoneldaDlg& dialog, FakeClock& clock) {
  const std::wstring title = CVemoSkins::GetString(IDS_LIST_SAVED);
  std::vector<std::wstring> texts;
  std::atomic<bool> saved{false};
  std::thread watcher([&] {
    while (!saved) {
      if (const HWND box = ::FindWindow(CDialog::kClassName, title.c_str())) {
        // Read once the box has been set up and shown.
        WaitFor([box] { return ::IsWindowVisible(box) || !::IsWindow(box); });
        wchar_t text[MAX_PATH] = {};
        ::GetWindowText(::GetDlgItem(box, kInfoBoxText), text, MAX_PATH);
        texts.emplace_back(text);
        WaitFor([box] { return !::IsWindow(box); });
      }
      std::this_thread::sleep_for(1ms);
    }
  });
  {
    ClockTicker ticker(clock, dialog.GetSafeHwnd());
    ::SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, kIdSaveList, 0);
  }
  saved = true;
  watcher.join();
  return texts;
}

std::vector<std::byte> Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  const auto* data = reinterpret_cast<const std::byte*>(text.data());
  return {data, data + text.size()};
}

// The saved list is named after the first titles, holds the listed paths with index, second and
// mode 0, and the box names it; a second save takes the next free name. A list that cannot be
// written is not announced as saved.
TEST_F(SoneldaMenu, SavingTheListWritesANewFileAndSaysWhereOnlyWhenItWasWritten) {
  const std::vector<std::wstring> listed{Track("NAND Flash/Audio/Four.mp3"), Track("NAND Flash/Audio/Q.mp3"),
                                         Track("NAND Flash/Audio/TwelveLetter.mp3")};
  const fs::path audio = session_.HostPath("NAND Flash/Audio");
  WithScreen([&](CSoneldaDlg& dialog, const auto&) {
    ASSERT_EQ(ListedPaths(dialog), listed);

    // The audio folder is gone and a file stands in its place: nothing can be written there.
    fs::rename(audio, session_.HostPath("Audio.moved"));
    std::ofstream(audio) << "not a folder";
    EXPECT_EQ(SaveWatchingBoxes(dialog, *clock_), std::vector<std::wstring>{});
    fs::remove(audio);
    fs::rename(session_.HostPath("Audio.moved"), audio);

    const std::vector<std::byte> expected = EncodePlayList(listed, 0, 0, 0);
    for (const std::wstring name : {L"List_Four_Q_TwelveLe.lst", L"List_Four_Q_TwelveLe(1).lst"}) {
      EXPECT_EQ(SaveWatchingBoxes(dialog, *clock_), std::vector<std::wstring>{L"\\NAND Flash\\Audio\\" + name});
      const fs::path file = audio / name;
      ASSERT_TRUE(fs::exists(file));
      EXPECT_EQ(Bytes(file), expected);
    }
    std::size_t lists = 0;
    for (const auto& entry : fs::recursive_directory_iterator(session_.Root())) {
      lists += entry.path().extension() == ".lst" ? 1 : 0;
    }
    EXPECT_EQ(lists, 2u) << "nothing else was written";
  });
}

}  // namespace
}  // namespace vemo::sonelda::testing
