// The default beep sounds without being voice output, and a burst of beeps does not pile up.
#include <sound/sound.h>

#include <ipc/sync.h>
#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "beeper.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vemo::sound::Beeper;

constexpr UINT kDefaultBeep = 0;  // MB_OK, the beep of a refused action

class MessageBeepTest : public vemo::test::SessionTest {
 protected:
  void SetUp() override {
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

  // Each block the sink plays becomes a file of its own in the folder.
  fs::path UseRecordingSink() {
    const fs::path folder = session_.Base() / "beeps";
    fs::create_directories(folder);
    setenv("VEMO_AUDIO_SINK", ("multifilesink sync=true location=\"" + (folder / "%06d.raw").string() + "\"").c_str(),
           1);
    return folder;
  }

  static uintmax_t Played(const fs::path& folder) {
    uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) bytes += entry.file_size(error);
    return bytes;
  }

  static bool WaitForBeeps(uint64_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (Beeper::Instance().Played() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }

  HANDLE start_ = nullptr;
  HANDLE end_ = nullptr;
};

TEST_F(MessageBeepTest, SoundsATenthOfASecondWithoutAnnouncingVoice) {
  const fs::path folder = UseRecordingSink();
  const uint64_t before = Beeper::Instance().Played();
  const auto asked = std::chrono::steady_clock::now();
  ASSERT_TRUE(MessageBeep(kDefaultBeep));
  // The caller does not wait for the tone.
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 50ms);
  ASSERT_TRUE(WaitForBeeps(before + 1));
  // 4410 samples of 16-bit mono, as the recording sink receives them from the tone.
  EXPECT_EQ(Played(folder), 4410u * 2);
  EXPECT_EQ(WaitForSingleObject(start_, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(end_, 0), WAIT_TIMEOUT);
}

TEST_F(MessageBeepTest, BeepsAskedForWhileOneSoundsMergeIntoOne) {
  setenv("VEMO_AUDIO_SINK", "fakesink sync=true", 1);
  const uint64_t before = Beeper::Instance().Played();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(MessageBeep(kDefaultBeep));
  ASSERT_TRUE(WaitForBeeps(before + 1));
  std::this_thread::sleep_for(400ms);
  // The first beep and at most one more for all the others: a burst never queues up a long noise.
  EXPECT_LE(Beeper::Instance().Played(), before + 2);
}

}  // namespace
