// Play lists, path files and the outside opener, with a window standing in for Manager.
#include <base/archive.h>
#include <base/strings.h>
#include <core/coretypes.h>
#include <core/vemocore.h>
#include <file/file_system.h>
#include <gtest/gtest.h>
#include <win/win.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "file_fixture.h"
#include "hand_over.h"
#include "play_list_format.h"

namespace {

namespace fs = std::filesystem;
using namespace vemo::file;

LRESULT Quiet(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(window, message, wparam, lparam);
}

std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

void AppendUtf16(std::vector<std::byte>& out, std::wstring_view text) {
  for (wchar_t c : text) {
    out.push_back(static_cast<std::byte>(c & 0xFF));
    out.push_back(static_cast<std::byte>((c >> 8) & 0xFF));
  }
}

class HandOverTest : public vemo::file::testing::FileSessionTest {
 protected:
  // Runs `body` in a child of its own with a window registered as Manager's.
  void InManager(const std::function<void()>& body) {
    InChild([&] {
      WNDCLASS wc{};
      wc.lpfnWndProc = Quiet;
      wc.lpszClassName = L"FileTestManager";
      RegisterClass(&wc);
      manager_ = CreateWindowEx(0, L"FileTestManager", L"FileTestManager", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
      ASSERT_NE(manager_, nullptr);
      CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_RUNNING);
      CVemoCore::SetAppMainWnd(APP_ID_MANAGER, manager_);
      body();
      CVemoCore::SetAppStatus(APP_ID_MANAGER, APP_STATUS_NONE);
      DestroyWindow(manager_);
    });
  }
  // The codes Manager got so far.
  std::vector<WPARAM> Codes() {
    std::vector<WPARAM> codes;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_CORE_COMMAND && msg.hwnd == manager_) codes.push_back(msg.wParam);
    }
    return codes;
  }
  std::vector<std::byte> ReadHost(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::byte> out;
    for (char c; in.get(c);) out.push_back(static_cast<std::byte>(c));
    return out;
  }
  static FILE_ITEM Item(const std::wstring& path, int type) {
    FILE_ITEM item;
    vemo::CopyText(path, item.szPath, MAX_PATH);
    item.nType = type;
    return item;
  }
  HWND manager_ = nullptr;
};

TEST(PlayListBytes, Golden) {
  // One entry: the header, the path, the end marker and the trailer.
  std::vector<std::byte> one = Bytes({0xFF, 0xFE, 0xFF, 0x1A});
  AppendUtf16(one, L"Vemo Play List Version 1.3");
  for (auto b : Bytes({0xFF, 0xFE, 0xFF, 0x06})) one.push_back(b);
  AppendUtf16(one, L"\\A.MP3");
  for (auto b : Bytes({0xFF, 0xFE, 0xFF, 0x11})) one.push_back(b);
  AppendUtf16(one, L"_end_of_playlist_");
  for (int i = 0; i < 12; ++i) one.push_back(std::byte{0});
  EXPECT_EQ(EncodePlayList({L"\\A.MP3"}), one);

  // Empty: no entries between header and end marker.
  const auto empty = EncodePlayList({});
  EXPECT_EQ(empty.size(), 4u + 52 + 4 + 34 + 12);

  // 255 characters take the three-byte length form.
  const std::wstring longPath(255, L'p');
  const auto longList = EncodePlayList({longPath});
  const std::size_t at = 4 + 52;
  EXPECT_EQ(std::vector<std::byte>(longList.begin() + at, longList.begin() + at + 6),
            Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}));

  std::vector<std::byte> photo = Bytes({0xFF, 0xFE, 0xFF, 0x08});
  AppendUtf16(photo, L"\\B\\c.jpg");
  EXPECT_EQ(EncodePathFile(L"\\B\\c.jpg"), photo);
}

TEST_F(HandOverTest, FolderExpandsToItsAudioFilesAndOneCode) {
  InManager([&] {
    for (const char* name : {"a.mp3", "b.wma", "c.wav", "skip.avi", "list.lst", "Sub/d.mp3", "Sub/e.mp3"})
      session_.WriteFile(std::string("USB Disk/Album/") + name, "x");
    const FILE_ITEM folder = Item(L"\\USB Disk\\Album", FILETYPE_FOLDER);
    const FILE_ITEM* selected[] = {&folder};
    EXPECT_EQ(WritePlayList(FILETYPE_AUDIO, selected), 5);
    EXPECT_EQ(Codes(), std::vector<WPARAM>{22});
    const auto bytes = ReadHost(session_.HostPath("NAND Flash/Audio/Last.list"));
    vemo::ArchiveReader reader(bytes);
    std::wstring text;
    std::vector<std::wstring> paths;
    ASSERT_TRUE(reader.ReadString(text));
    while (reader.ReadString(text) && text != L"_end_of_playlist_") paths.push_back(text);
    EXPECT_EQ(paths, (std::vector<std::wstring>{L"\\USB Disk\\Album\\a.mp3", L"\\USB Disk\\Album\\b.wma",
                                                L"\\USB Disk\\Album\\c.wav", L"\\USB Disk\\Album\\Sub\\d.mp3",
                                                L"\\USB Disk\\Album\\Sub\\e.mp3"}));
    EXPECT_EQ(reader.Remaining(), 12u);
  });
}

TEST_F(HandOverTest, EmptyFolderOnTheVideoPageWritesTheFileAndSendsNothing) {
  InManager([&] {
    fs::create_directories(session_.HostPath("USB Disk/Empty"));
    const FILE_ITEM folder = Item(L"\\USB Disk\\Empty", FILETYPE_FOLDER);
    const FILE_ITEM* selected[] = {&folder};
    EXPECT_EQ(WritePlayList(FILETYPE_VIDEO, selected), 0);
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(ReadHost(session_.HostPath("NAND Flash/Video/Video.list")), EncodePlayList({}));
  });
}

TEST_F(HandOverTest, NothingSelectedOrAnotherPageDoesNothing) {
  InManager([&] {
    const FILE_ITEM file = Item(L"\\x.mp3", FILETYPE_AUDIO);
    const FILE_ITEM* selected[] = {&file};
    EXPECT_EQ(WritePlayList(FILETYPE_AUDIO, {}), 0);
    EXPECT_EQ(WritePlayList(FILETYPE_PICTURE, selected), 0);
    EXPECT_TRUE(Codes().empty());
    EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Audio/Last.list")));
  });
}

TEST_F(HandOverTest, RawNameGoesIntoThePlayList) {
  InManager([&] {
    session_.WriteFile("USB Disk/Raw/caf\xE9.mp3", "x");
    const FILE_ITEM folder = Item(L"\\USB Disk\\Raw", FILETYPE_FOLDER);
    const FILE_ITEM* selected[] = {&folder};
    EXPECT_EQ(WritePlayList(FILETYPE_AUDIO, selected), 1);
    EXPECT_EQ(ReadHost(session_.HostPath("NAND Flash/Audio/Last.list")),
              EncodePlayList({L"\\USB Disk\\Raw\\caf\uFFFD.mp3"}));
  });
}

TEST_F(HandOverTest, PicturesAndTextsGoThroughTheirPathFiles) {
  InManager([&] {
    struct Case {
      int type;
      const char* file;
      WPARAM code;
    };
    for (const Case& c : {Case{FILETYPE_PICTURE, "Photo.path", 86}, Case{FILETYPE_TEXT, "Note.path", 28}}) {
      EXPECT_EQ(LaunchFile(L"\\USB Disk\\thing", c.type), 1);
      EXPECT_EQ(Codes(), std::vector<WPARAM>{c.code});
      EXPECT_EQ(ReadHost(session_.HostPath(std::string("NAND FLASH/Profile/") + c.file)),
                EncodePathFile(L"\\USB Disk\\thing"));
    }
  });
}

TEST_F(HandOverTest, OtherFilesGoToTheOpenerWithTheirHostPath) {
  InManager([&] {
    const fs::path script = session_.Base() / "opener.sh";
    const fs::path log = session_.Base() / "opened.txt";
    {
      std::ofstream out(script);
      out << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << log.string() << "'\n";
    }
    fs::permissions(script, fs::perms::owner_all);
    setenv("VEMO_OPEN_PROGRAM", script.c_str(), 1);
    session_.WriteFile("USB Disk/it's \"odd\"; $(x).pdf", "x");
    EXPECT_EQ(LaunchFile(L"\\USB Disk\\it's \"odd\"; $(x).pdf", FILETYPE_PDF), 1);
    for (int i = 0; i < 200 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(log);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, "1|" + session_.HostPath("USB Disk/it's \"odd\"; $(x).pdf").string());
    unsetenv("VEMO_OPEN_PROGRAM");
  });
}

}  // namespace
