// The media programs started by the real Manager from the codes the file browser sends it: a
// picture handed over starts Jotterel, an audio list Sonelda and a video list Cinevo from the
// home folder's "Player" sub-folder.
#include <base/archive.h>
#include <media_engine/play_list_file.h>

#include "manager_process_fixture.h"
#include "media_maker.h"
#include "viewer_fixture.h"

namespace vemo::manager {
namespace {

// The two sink variables are set before a test calls StartManager, so the players it starts can
// inherit them. fakesink shows and sounds nothing, and sync=true makes it keep the clock's pace,
// so a track plays for its real length instead of finishing at once.
class MediaThroughManager : public ManagerProcessTest {
 protected:
  // The base session is set up first and torn down last, so the variables are gone again before
  // ManagerProcessTest::TearDown runs.
  void SetUp() override {
    ManagerProcessTest::SetUp();
    ::setenv("VEMO_AUDIO_SINK", "fakesink sync=true", 1);
    ::setenv("VEMO_VIDEO_SINK", "fakesink sync=true", 1);
  }
  void TearDown() override {
    ::unsetenv("VEMO_AUDIO_SINK");
    ::unsetenv("VEMO_VIDEO_SINK");
    ManagerProcessTest::TearDown();
  }
  // The built program where Manager looks for it (a link, so it finds its libraries).
  void InstallProgram(const fs::path& where, const char* program) const {
    // "Player/Cinevo" becomes Vemo/Player/Cinevo, so the sub-folder has to be created before the
    // link. create_symlink throws if the name is already taken.
    const fs::path file = session_.HostPath("Vemo") / where;
    fs::create_directories(file.parent_path());
    fs::create_symlink(program, file);
  }
  // GetAppMainWnd gives null until the program has announced its window, which makes this usable
  // as a condition to poll.
  static bool Registered(int id) { return CVemoCore::GetAppMainWnd(id) != nullptr; }
};

TEST_F(MediaThroughManager, APictureHandedOverStartsTheViewer) {
  InstallProgram("Jotterel", JOTTEREL_PROGRAM);
  session_.WriteFile("Pics/a.png", jotterel::testing::SolidPicture(64, 48, jotterel::testing::kRed));
  // The hand-over file has to exist before the code is sent, because the code itself carries no
  // path.
  jotterel::testing::HandOver(session_, L"\\Pics\\a.png");
  auto manager = StartManager();
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_PHOTO_READY);
  ASSERT_TRUE(WaitUntil([] { return Registered(APP_ID_PICTURE_VIEWER); }, 30s)) << ReadAll(Log("manager.log"));
  // The window can be registered before the viewer has taken the hand-over file, so its removal is
  // polled too.
  EXPECT_TRUE(WaitUntil([&] { return !fs::exists(session_.HostPath("NAND FLASH/Profile/Photo.path")); }, 10s));
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_PICTURE_VIEWER, 0, CORE_CMD_EXIT);
  // Waiting for status 0 lets the viewer finish before the session's files are torn down.
  EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_PICTURE_VIEWER) == 0; }, 30s));
}

TEST_F(MediaThroughManager, AnAudioListStartsTheAudioPlayer) {
  InstallProgram("Sonelda", SONELDA_PROGRAM);
  const fs::path track = session_.HostPath("Music/a.mp3");
  fs::create_directories(track.parent_path());
  ASSERT_TRUE(test::CopyMedia(test::MediaKind::Mp3, track, 20.0));
  const auto bytes = EncodePlayList({L"\\Music\\a.mp3"}, 0, 0, 0);
  session_.WriteFile("NAND Flash/Audio/Last.list",
                     std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  auto manager = StartManager();
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_MP3);
  // 3 is the value Sonelda's layout.h calls kStatusPlaying, so this asks for more than a window.
  // ASSERT stops here because the exit step below needs a running player.
  ASSERT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_AUDIO_PLAYER) == 3; }, 30s))
      << ReadAll(Log("manager.log"));
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_AUDIO_PLAYER, 0, CORE_CMD_EXIT);
  EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_AUDIO_PLAYER) == 0; }, 30s));
}

TEST_F(MediaThroughManager, AVideoListStartsTheVideoPlayerFromItsSubFolder) {
  InstallProgram("Player/Cinevo", CINEVO_PROGRAM);
  const fs::path video = session_.HostPath("Films/v.mp4");
  fs::create_directories(video.parent_path());
  ASSERT_TRUE(test::CopyMedia(test::MediaKind::Mp4, video, 20.0));
  // A list is three kinds of string in this order: the version line, the paths, then the end
  // marker. Here there is a single path.
  ArchiveWriter writer;
  writer.WriteString(L"Vemo Play List Version 1.3");
  writer.WriteString(L"\\Films\\v.mp4");
  writer.WriteString(L"_end_of_playlist_");
  // A reference into the writer, which therefore has to outlive the WriteFile call.
  const auto& list = writer.Bytes();
  session_.WriteFile("NAND Flash/Video/Video.list",
                     std::string(reinterpret_cast<const char*>(list.data()), list.size()));
  auto manager = StartManager();
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_MANAGER, 0, CORE_CMD_MP4);
  ASSERT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_VIDEO_PLAYER) == 3; }, 30s))
      << ReadAll(Log("manager.log"));
  // Checked without polling: the player must have removed its list by the time it reports status
  // 3.
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Video/Video.list")));
  vemo::test::SendAppMsgFromFreshProcess(APP_ID_VIDEO_PLAYER, 0, CORE_CMD_EXIT);
  EXPECT_TRUE(WaitUntil([] { return CVemoCore::GetAppStatus(APP_ID_VIDEO_PLAYER) == 0; }, 30s));
}

}  // namespace
}  // namespace vemo::manager
