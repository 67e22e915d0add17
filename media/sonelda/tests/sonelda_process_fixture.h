// Sonelda as a real process in a private session and root, with the skin installed, GStreamer's
// silent sink and test media made by GStreamer; the test stands for Manager.
#pragma once

#include <base/strings.h>
#include <core/core_cmd.h>
#include <core/vemocore.h>
#include <media_engine/audio_engine.h>
#include <media_engine/play_list_file.h>
#include <support/app_message.h>
#include <support/child_process.h>
#include <support/scoped_session.h>
#include <support/screen_wait.h>
#include <win/window.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "layout.h"
#include "media_maker.h"
#include "sonelda_test_root.h"

namespace vemo::sonelda::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::WaitFor;

// Runs the player as its own process and observes it only from outside. A test puts tracks and a
// list under the session's root, calls Start, steers the player with Send, and learns its state
// from the status, main window and media record that CVemoCore holds. What the player keeps in
// memory shows once it has exited and its list is read back. All paths hang on session_, so SetUp
// must have filled the root before Start.
class SoneldaProcess : public test::SessionTest {
 protected:
  void SetUp() override { InstallPlayerRoot(session_); }

  fs::path AudioFolder() const { return session_.HostPath("NAND Flash/Audio"); }
  fs::path LastList() const { return AudioFolder() / "Last.list"; }

  // An MP3 of `seconds` at the virtual path "\<relative>" (relative with '/').
  std::wstring Track(const std::string& relative, double seconds = 30) {
    const fs::path host = session_.HostPath(relative);
    fs::create_directories(host.parent_path());
    // Not a fatal assertion, since those cannot be used in a function that returns a value; the
    // test goes on with the path even when no file was made.
    EXPECT_TRUE(test::CopyMedia(test::MediaKind::Mp3, host, seconds)) << "GStreamer could not make an MP3";
    std::wstring path = L"\\" + Utf8ToWide(relative);
    // "Music/a.mp3" ends up as "\Music\a.mp3", the form in which lists name their tracks.
    for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
    return path;
  }

  // Replaces whatever the file held. The stream is a temporary and closes at the end of its
  // statement, so the bytes are in the file before a Send or Start that follows. The folder must
  // exist already.
  void WriteList(const fs::path& file, const std::vector<std::wstring>& paths, int index, int seconds, int mode) {
    const std::vector<std::byte> bytes = EncodePlayList(paths, index, seconds, mode);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // A file that is not there reads as empty text, so the parser then gets zero bytes.
  PlayListContent ReadList(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    return ParsePlayList(std::as_bytes(std::span(text.data(), text.size())));
  }

  std::unique_ptr<test::ChildProcess> Start(const std::string& log = "sonelda.out",
                                            std::vector<std::string> extra = {}) {
    extra.push_back("VEMO_DISPLAY=headless");
    // With sync=true the sink consumes sound at the pace of the clock, so a 30 second track is
    // still playing while a test looks at it; without it the track would rush to its end.
    extra.push_back("VEMO_AUDIO_SINK=fakesink sync=true");
    return std::make_unique<test::ChildProcess>(SONELDA_PROGRAM, extra, std::vector<std::string>{},
                                                (session_.Base() / log).string());
  }
  std::string Log(const std::string& name = "sonelda.out") const {
    std::ifstream in(session_.Base() / name);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  static HWND Window() { return CVemoCore::GetAppMainWnd(APP_ID_AUDIO_PLAYER); }
  static unsigned long Status() { return CVemoCore::GetAppStatus(APP_ID_AUDIO_PLAYER); }
  static void Send(unsigned long code) {
    // Success means that the code was posted, not that the player has acted on it, so callers wait
    // or sleep before they check the effect.
    EXPECT_TRUE(test::SendAppMsgFromFreshProcess(APP_ID_AUDIO_PLAYER, 0, code)) << "code " << code << " was not posted";
  }
  // Tells that the status was reached, not that it lasts; a status that already holds passes at
  // once.
  static bool StatusBecomes(unsigned long status, std::chrono::milliseconds limit = 20s) {
    return WaitFor([status] { return Status() == status; }, limit);
  }
  // The media record the player publishes for Manager, read from this process.
  static std::string MediaText() {
    unsigned char bytes[PARAM_VALUE_BYTES] = {};
    // A record shorter than MEDIA_INFO gives an empty string instead of a half-filled structure.
    if (CVemoCore::GetParam(L"media_info", bytes) < static_cast<int>(sizeof(MEDIA_INFO))) return {};
    MEDIA_INFO info{};
    std::memcpy(&info, bytes, sizeof info);
    // Ends the text inside its array even if the published record has no terminator.
    info.text[sizeof info.text - 1] = '\0';
    return info.text;
  }
};

}  // namespace vemo::sonelda::testing
