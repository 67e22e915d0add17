/*
 * Runs the audio model against a FakeHost, whose ints act as the parameter store while sent and
 * saves record what the model did. The version string given to each AudioSettings selects the mode
 * and rows under test. Sent codes are compared as whole ordered lists, so an extra, missing or
 * misplaced message fails the test.
 */
#include <confiva/audio_settings.h>
#include <core/core_cmd.h>

#include <gtest/gtest.h>

#include "fake_host.h"

namespace {

using namespace vemo::confiva;
using vemo::confiva::testing::FakeHost;
using Sent = std::vector<std::pair<DWORD, int>>;

// The versions sit on both sides of each threshold: '4' and '5' for the mode, '6' and '7' for
// loudness. "MCU-V1." ends just before the deciding character.
TEST(AudioMode, ComesFromTheEighthCharacterOfTheMcuVersion) {
  const struct {
    const wchar_t* version;
    AudioMode mode;
    bool loudness;
  } cases[] = {
      {L"MCU-V1.4x", AudioMode::kPreset, false}, {L"MCU-V1.5", AudioMode::kValue, false},
      {L"MCU-V1.6", AudioMode::kValue, false},   {L"MCU-V1.7", AudioMode::kValue, true},
      {L"MCU-V1.", AudioMode::kPreset, false},   {L"", AudioMode::kPreset, false},
  };
  for (const auto& c : cases) {
    const AudioModeChoice choice = ChooseAudioMode(c.version);
    EXPECT_EQ(choice.mode, c.mode) << c.version;
    EXPECT_EQ(choice.loudness, c.loudness) << c.version;
  }
  // Only the first 63 characters are looked at, however long the stored text.
  EXPECT_EQ(ChooseAudioMode(std::wstring(100, L'9')).mode, AudioMode::kValue);
}

TEST(AudioSettings, RowsStartHalfWayAndStepWithinTheirLimits) {
  FakeHost host;
  // No treble maximum is stored, so it becomes 20 and this value puts the row at its upper limit.
  host.ints[L"audio_treble"] = 20;
  host.ints[L"audio_middle"] = 0;
  host.ints[L"audio_fade_max"] = 0;  // a stored maximum below 1 counts as 20
  AudioSettings audio(host, L"MCU-V1.5");
  ASSERT_NE(audio.Row(AUDIO_BASS), nullptr);
  EXPECT_EQ(audio.Row(AUDIO_BASS)->value, 10);
  EXPECT_EQ(audio.Row(AUDIO_BASS)->maximum, 20);
  EXPECT_EQ(audio.Row(AUDIO_FADE)->maximum, 20);
  EXPECT_EQ(audio.Row(AUDIO_LOUDNESS), nullptr);
  EXPECT_EQ(host.ints.at(L"audio_bass"), 10);  // missing keys are created with the default

  EXPECT_FALSE(audio.Step(AUDIO_TREBLE, true));    // at the maximum
  EXPECT_FALSE(audio.Step(AUDIO_MIDDLE, false));   // at zero
  EXPECT_FALSE(audio.Step(AUDIO_LOUDNESS, true));  // not on the page
  // Checked before any accepted step, so that a message from a refused one cannot hide among the
  // others.
  EXPECT_TRUE(host.sent.empty());
  EXPECT_FALSE(audio.Changed());

  EXPECT_TRUE(audio.Step(AUDIO_BASS, true));
  EXPECT_TRUE(audio.Step(AUDIO_BASS, true));
  EXPECT_TRUE(audio.Step(AUDIO_BALANCE, false));
  EXPECT_TRUE(audio.Step(AUDIO_TREBLE, false));
  // Bass goes from 10 to 11 and 12 (0x0B, 0x0C), balance (4) from 10 to 9, and treble (3) from 20
  // to 19 (0x13).
  EXPECT_EQ(host.sent, (Sent{{1000, 0x010B}, {1000, 0x010C}, {1000, 0x0409}, {1000, 0x0313}}));
  EXPECT_TRUE(audio.Changed());
}

TEST(AudioSettings, ValuesFromManagerMoveOnlyRowsOnThePage) {
  const struct {
    const wchar_t* version;
    LPARAM report;
    std::optional<int> changed;
    // A kind of 0 marks a case with no row to look at afterwards.
    int kind, value, maximum;
  } cases[] = {
      {L"MCU-V1.7", 0x070A14, AUDIO_LOUDNESS, AUDIO_LOUDNESS, 10, 20},
      {L"MCU-V1.5", 0x070A14, std::nullopt, 0, 0, 0},  // loudness row not shown
      {L"MCU-V1.4", 0x010A14, std::nullopt, 0, 0, 0},  // preset mode has no rows
      {L"MCU-V1.5", 0x060A14, std::nullopt, 0, 0, 0},  // unknown kind
      {L"MCU-V1.5", 0x01070F, AUDIO_BASS, AUDIO_BASS, 7, 15},
      {L"MCU-V1.5", 0x05FFFF, AUDIO_FADE, AUDIO_FADE, 255, 255},
      {L"MCU-V1.5", 0x020300, std::nullopt, AUDIO_MIDDLE, 10, 20},  // a maximum of 0 is refused
      {L"MCU-V1.5", 0x020A14, std::nullopt, AUDIO_MIDDLE, 10, 20},  // the same values change nothing
  };
  for (const auto& c : cases) {
    FakeHost host;
    // Starts loudness away from the reported 10, so that the first case is a real change. The
    // other rows start at 10 of 20, which is why 0x020A14 changes nothing.
    host.ints[L"audio_loudness"] = 3;
    AudioSettings audio(host, c.version);
    EXPECT_EQ(audio.OnAudioValue(c.report), c.changed) << std::hex << c.report;
    EXPECT_EQ(audio.Changed(), c.changed.has_value());
    if (c.kind != 0) {
      ASSERT_NE(audio.Row(c.kind), nullptr);
      EXPECT_EQ(audio.Row(c.kind)->value, c.value);
      EXPECT_EQ(audio.Row(c.kind)->maximum, c.maximum);
    }
    // A report comes from Manager and must not be echoed back to it.
    EXPECT_TRUE(host.sent.empty());
  }
}

TEST(AudioSettings, SavesTheFileOnlyAfterAChange) {
  FakeHost host;
  {
    // The host outlives this object, so the second one below binds the values this one stored.
    AudioSettings audio(host, L"MCU-V1.7");
    audio.Save();
  }
  // Save wrote the rows to the store, but without a change it must not save the file.
  EXPECT_EQ(host.saves, 0);
  EXPECT_EQ(host.ints.at(L"audio_loudness_max"), 20);
  AudioSettings audio(host, L"MCU-V1.7");
  // Treble (3) to 5 of 20; it stood at 10, so this counts as a change.
  audio.OnAudioValue(0x030514);
  audio.Save();
  EXPECT_EQ(host.saves, 1);
  EXPECT_EQ(host.ints.at(L"audio_treble"), 5);
}

TEST(AudioSettings, PresetRowsSendTheirCodes) {
  FakeHost host;
  AudioSettings audio(host, L"MCU-V1.4");
  ASSERT_EQ(audio.Mode(), AudioMode::kPreset);
  EXPECT_STREQ(audio.PlusCaption(), L"+");
  audio.PresetActivated(true);
  audio.PresetPlus();
  audio.PresetMinus();
  EXPECT_FALSE(audio.SelectPreset(0));  // already the current row
  EXPECT_TRUE(audio.SelectPreset(2));
  // Row 2 has a plusLabel of 0, so its plus button reads "-" although it still sends the plus
  // code.
  EXPECT_STREQ(audio.PlusCaption(), L"-");
  audio.PresetPlus();
  audio.PresetActivated(false);
  EXPECT_FALSE(audio.SelectPreset(4));
  // In order: select row 0 (155), its plus (141) and minus (142), select row 2 (157), its plus
  // (145), and done on hiding (168). The refused selections of rows 0 and 4 add nothing.
  EXPECT_EQ(host.sent, (Sent{{155, 13}, {141, 13}, {142, 13}, {157, 13}, {145, 13}, {168, 13}}));
  audio.Save();
  EXPECT_EQ(host.saves, 0);
  // Preset mode binds no rows, so neither the constructor nor Save touches a key.
  EXPECT_TRUE(host.ints.empty());
}

}  // namespace
