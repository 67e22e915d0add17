#include <sound/sound.h>

#include <ipc/sync.h>
#include <support/scoped_session.h>
#include <wav_writer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vemo::wav::MakeTone;
using vemo::wav::ToneSpec;

constexpr DWORD kGenerousWaitMs = 10'000;
constexpr uintmax_t kBytesPer100Ms = 1600;  // 8 kHz mono 16-bit, as the sink receives it

class SoundTest : public vemo::test::SessionTest {
 protected:
  void SetUp() override {
    UseSink("fakesink sync=true");
    // Held open like Manager's sound-event thread holds them, so that a set is kept until taken.
    start_ = CreateEventW(nullptr, FALSE, FALSE, L"SOUND_START_EVENT");
    end_ = CreateEventW(nullptr, FALSE, FALSE, L"SOUND_END_EVENT");
    ASSERT_NE(start_, nullptr);
    ASSERT_NE(end_, nullptr);
  }

  void TearDown() override {
    CloseHandle(start_);
    CloseHandle(end_);
    unsetenv("VEMO_AUDIO_SINK");
  }

  static void UseSink(const std::string& description) { setenv("VEMO_AUDIO_SINK", description.c_str(), 1); }

  // A sink that keeps real time and writes each block it plays to a new file in a folder, so that
  // a test can see how much was played (a single file sink would truncate its file on a flush).
  fs::path UseRecordingSink(const std::string& name) {
    const fs::path folder = session_.Base() / name;
    fs::create_directories(folder);
    UseSink("multifilesink sync=true location=\"" + (folder / "%06d.raw").string() + "\"");
    return folder;
  }

  // Writes a tone into the telephone's key-tone folder and gives its virtual path.
  std::wstring WriteTone(const std::string& name, std::chrono::milliseconds duration) {
    session_.WriteFile("Vemo/Telephone/Tone/Dtmf/" + name + ".wav", MakeTone({.duration = duration}));
    return L"\\Vemo\\Telephone\\Tone\\Dtmf\\" + std::wstring(name.begin(), name.end()) + L".wav";
  }

  static bool Signalled(HANDLE event, DWORD ms = kGenerousWaitMs) {
    return WaitForSingleObject(event, ms) == WAIT_OBJECT_0;
  }

  // The bytes a recording sink has played so far.
  static uintmax_t Played(const fs::path& folder) {
    uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) bytes += entry.file_size(error);
    return bytes;
  }

  static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  HANDLE start_ = nullptr;
  HANDLE end_ = nullptr;
};

TEST_F(SoundTest, ToneAnnouncesItsStartAndThenItsEnd) {
  const int tone = PlayTone(WriteTone("DTMF_1", 1000ms).c_str(), 0);
  ASSERT_NE(tone, 0);
  ASSERT_TRUE(Signalled(start_));
  // The tone lasts a second in real time: its end cannot have been announced yet.
  EXPECT_EQ(WaitForSingleObject(end_, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(Signalled(end_));
  EXPECT_EQ(WaitForSingleObject(start_, 0), WAIT_TIMEOUT);  // one start per play
  EXPECT_FALSE(StopAudio(tone));                            // it has ended by itself
}

TEST_F(SoundTest, PreloadedToneStartsAgainAfterEachEnd) {
  const fs::path played = UseRecordingSink("latched");
  const std::wstring virtualPath = WriteTone("latched", 100ms);
  const std::wstring hostPath = session_.HostPath("Vemo/Telephone/Tone/Dtmf/latched.wav").wstring();
  int previous = 0;
  for (int turn = 0; turn < 4; ++turn) {
    SCOPED_TRACE(turn);
    // Host and virtual paths, tones and once-played audio all reach the same kept pipeline.
    const wchar_t* path = turn % 2 ? hostPath.c_str() : virtualPath.c_str();
    const int handle = turn < 2 ? PlayTone(path, 0) : PlayAudio(path, 0);
    ASSERT_NE(handle, 0);
    EXPECT_NE(handle, previous);
    previous = handle;
    ASSERT_TRUE(Signalled(start_));
    ASSERT_TRUE(Signalled(end_));
    EXPECT_EQ(Played(played), (turn + 1) * kBytesPer100Ms);  // the whole tone, every time
  }
}

TEST_F(SoundTest, LoopPlaysUntilStopped) {
  const fs::path played = UseRecordingSink("ring");
  const int ring = PlayAudio(WriteTone("Ring1", 100ms).c_str(), 1);
  ASSERT_NE(ring, 0);
  ASSERT_TRUE(Signalled(start_));
  // Far more than the file holds comes out: the file is played over and over.
  ASSERT_TRUE(WaitUntil([&] { return Played(played) >= 5 * kBytesPer100Ms; }));
  EXPECT_EQ(WaitForSingleObject(end_, 0), WAIT_TIMEOUT);

  EXPECT_TRUE(StopAudio(ring));
  ASSERT_TRUE(Signalled(end_));
  const uintmax_t stoppedAt = Played(played);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(Played(played), stoppedAt);

  EXPECT_FALSE(StopAudio(ring));  // a second stop is harmless
  EXPECT_EQ(WaitForSingleObject(end_, 0), WAIT_TIMEOUT);
}

TEST_F(SoundTest, StopOfAnUnknownHandleIsHarmless) {
  for (int handle : {0, -1, 12345678}) EXPECT_FALSE(StopAudio(handle)) << handle;
  EXPECT_EQ(WaitForSingleObject(end_, 0), WAIT_TIMEOUT);
}

TEST_F(SoundTest, SeveralSoundsPlayAtOnce) {
  const std::wstring ring = WriteTone("Ring1", 100ms);
  const std::wstring sms = WriteTone("Sms1", 100ms);
  const fs::path first = UseRecordingSink("first");
  const int a = PlayAudio(ring.c_str(), 1);
  const fs::path second = UseRecordingSink("second");
  const int b = PlayAudio(ring.c_str(), 1);  // the same file a second time
  const fs::path third = UseRecordingSink("third");
  const int c = PlayAudio(sms.c_str(), 1);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  ASSERT_NE(c, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);

  const uintmax_t base[] = {Played(first), Played(second), Played(third)};
  EXPECT_TRUE(WaitUntil([&] {
    return Played(first) >= base[0] + 3 * kBytesPer100Ms && Played(second) >= base[1] + 3 * kBytesPer100Ms &&
           Played(third) >= base[2] + 3 * kBytesPer100Ms;
  }));
  EXPECT_TRUE(StopAudio(b));
  EXPECT_TRUE(StopAudio(a));
  EXPECT_TRUE(StopAudio(c));
  EXPECT_TRUE(Signalled(end_));
}

// Plays and stops from several threads at once, the way a window thread and a ring timer might:
// nothing hangs, every stop finds its own play, and the mixer is in working order afterwards.
TEST_F(SoundTest, PlaysAndStopsFromSeveralThreadsAtOnce) {
  const std::vector<std::wstring> tones = {WriteTone("DTMF_1", 100ms), WriteTone("DTMF_2", 50ms),
                                           WriteTone("Ring1", 200ms)};
  std::atomic<int> failures{0};
  std::mutex handlesMutex;
  std::set<int> handles;
  std::vector<std::thread> players;
  for (int t = 0; t < 4; ++t) {
    players.emplace_back([&, t] {
      for (int i = 0; i < 15; ++i) {
        const std::wstring& tone = tones[(t + i) % tones.size()];
        const int handle = (i % 3 == 0) ? PlayAudio(tone.c_str(), 1) : PlayTone(tone.c_str(), 0);
        if (handle == 0) ++failures;
        {
          std::lock_guard lock(handlesMutex);
          handles.insert(handle);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 * (i % 4)));
        // A loop must still be playing; a tone may have ended by now.
        if (i % 3 == 0 && !StopAudio(handle)) ++failures;
      }
    });
  }
  for (auto& player : players) player.join();
  EXPECT_EQ(failures.load(), 0);

  // Let the last tones end, then take what they announced.
  std::this_thread::sleep_for(500ms);
  WaitForSingleObject(start_, 0);
  WaitForSingleObject(end_, 0);
  ASSERT_NE(PlayTone(tones[0].c_str(), 0), 0);
  EXPECT_TRUE(Signalled(start_));
  EXPECT_TRUE(Signalled(end_));
  std::lock_guard lock(handlesMutex);
  EXPECT_EQ(handles.size(), 4u * 15u);  // every play had a handle of its own
}

TEST_F(SoundTest, ChangedFileIsNotPlayedFromItsOldPipeline) {
  const fs::path before = UseRecordingSink("before");
  const std::wstring path = WriteTone("Plugin", 100ms);
  ASSERT_NE(PlayTone(path.c_str(), 0), 0);
  ASSERT_TRUE(Signalled(end_));
  EXPECT_EQ(Played(before), kBytesPer100Ms);

  WriteTone("Plugin", 300ms);
  const fs::path after = UseRecordingSink("after");
  ASSERT_NE(PlayTone(path.c_str(), 0), 0);
  ASSERT_TRUE(Signalled(end_));
  EXPECT_EQ(Played(after), 3 * kBytesPer100Ms);
}

// The kept pipelines are bounded: after many other files, the least recently used one is made
// afresh (and so plays into the sink described now), while a recently used one is still kept.
TEST_F(SoundTest, KeepsABoundedNumberOfPreloadedFiles) {
  const fs::path oldSink = UseRecordingSink("old");
  const std::wstring oldest = WriteTone("DTMF_0", 50ms);
  ASSERT_NE(PlayTone(oldest.c_str(), 0), 0);
  ASSERT_TRUE(Signalled(end_));
  UseSink("fakesink sync=true");
  std::wstring newest;
  for (int i = 0; i < 24; ++i) {
    newest = WriteTone("Key" + std::to_string(i), 20ms);
    ASSERT_NE(PlayTone(newest.c_str(), 0), 0) << i;
    ASSERT_TRUE(Signalled(end_)) << i;
  }
  const fs::path newSink = UseRecordingSink("new");
  ASSERT_NE(PlayTone(oldest.c_str(), 0), 0);
  ASSERT_TRUE(Signalled(end_));
  EXPECT_EQ(Played(oldSink), kBytesPer100Ms / 2);
  EXPECT_EQ(Played(newSink), kBytesPer100Ms / 2);

  ASSERT_NE(PlayTone(newest.c_str(), 0), 0);  // kept: plays into its fake sink, not the recording one
  ASSERT_TRUE(Signalled(end_));
  EXPECT_EQ(Played(newSink), kBytesPer100Ms / 2);
}

TEST_F(SoundTest, UnplayableFilesFailAtOnceAndAnnounceNothing) {
  const std::string good = MakeTone({.duration = 100ms});
  session_.WriteFile("Vemo/cut.wav", good.substr(0, 30));
  session_.WriteFile("Vemo/silent.wav", good.substr(0, 44));
  session_.WriteFile("Vemo/notes.wav", "Just some text, not a sound.\n");
  session_.WriteFile("Vemo/picture.wav", "\x89PNG\r\n\x1a\n0000000000000000000000000000000000000000");
  session_.WriteFile("Vemo/Folder.wav/inside.txt", "x");
  session_.WriteFile("outside.wav", good);

  const auto started = std::chrono::steady_clock::now();
  for (const wchar_t* path :
       {L"\\Vemo\\missing.wav", L"\\Vemo\\cut.wav", L"\\Vemo\\silent.wav", L"\\Vemo\\notes.wav", L"\\Vemo\\picture.wav",
        L"\\Vemo\\Folder.wav", L"\\Vemo\\..\\outside.wav", L"/nonexistent/tone.wav", L""}) {
    EXPECT_EQ(PlayTone(path, 0), 0) << path;
    EXPECT_EQ(PlayAudio(path, 1), 0) << path;
  }
  EXPECT_EQ(PlayTone(nullptr, 0), 0);
  EXPECT_EQ(PlayAudio(nullptr, 0), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_EQ(WaitForSingleObject(start_, 200), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(end_, 0), WAIT_TIMEOUT);
}

TEST_F(SoundTest, SinkThatCannotBeMadeFailsThePlay) {
  UseSink("nosuchsinkelement");
  EXPECT_EQ(PlayTone(WriteTone("DTMF_2", 100ms).c_str(), 0), 0);
  EXPECT_EQ(WaitForSingleObject(start_, 200), WAIT_TIMEOUT);
}

}  // namespace
