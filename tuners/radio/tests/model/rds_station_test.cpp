// The RDS texts belong to the tuned station: none before a group arrives, a radio text ends at its
// carriage return, and every change of station starts the texts afresh.
#include <gtest/gtest.h>

#include <core/core_cmd.h>

#include <functional>
#include <string_view>

#include "fake_radio_host.h"
#include "rds_groups.h"

namespace radio_test {
namespace {

void Feed(CRdsDecoder& decoder, const Group& group) {
  unsigned changes = 0;
  decoder.Decode(group.data(), changes);
}

// A whole 2A radio text at flag `flag`, padded with spaces to whole segments.
void FeedText(CRdsDecoder& decoder, std::string text, int flag) {
  while (text.size() % 4) text.push_back(' ');
  for (std::size_t s = 0; s * 4 < text.size(); ++s) {
    Feed(decoder, Rt2A(static_cast<int>(s), flag, std::string_view(text).substr(s * 4, 4)));
  }
}

TEST(RdsStationTest, NoProgrammeTypeUntilAGroupTellsIt) {
  CRdsDecoder decoder;
  EXPECT_EQ(decoder.PtyText(), L"") << "new";
  Feed(decoder, Ps(0, "AB", 0));
  EXPECT_EQ(decoder.PtyText(), L"None") << "a station that sends type 0";
  decoder.Clear();
  EXPECT_EQ(decoder.PtyText(), L"") << "cleared";
  unsigned changes = 0;
  decoder.Decode(Ps(0, "AB", 0).data(), changes);
  EXPECT_TRUE(changes & CRdsDecoder::kShownChanged) << "the first type after a clear is news to the screen";
}

TEST(RdsStationTest, ARadioTextEndsAtItsCarriageReturn) {
  CRdsDecoder decoder;
  FeedText(decoder, "Now playing: the morning show\r", 0);
  EXPECT_EQ(decoder.Rt(), L"Now playing: the morning show");
  // The same A/B flag does not blank the buffer: the end of the longer text is still there after the
  // shorter one's return.
  FeedText(decoder, "Headlines every half hour\r", 0);
  EXPECT_EQ(decoder.Rt(), L"Headlines every half hour");
  FeedText(decoder, "  no return, 64 characters: the whole buffer is the text........", 1);
  EXPECT_EQ(decoder.Rt(), L"no return, 64 characters: the whole buffer is the text........");
}

struct Tuned {
  FakeRadioHost host;
  CRadioTuner tuner{host};
  // FM1: 88.50 slot 0, 90.00 slot 1 (current), 93.70 slot 2; tuned to 90.00 with its texts received.
  Tuned() {
    Store(tuner, BAND_FM1, 0, 8850);
    Store(tuner, BAND_FM1, 1, 9000);
    Store(tuner, BAND_FM1, 2, 9370);
    tuner.SetState(TUNER_IDLE);
    tuner.SetBankIndex(1);
    tuner.Tune(9000);
    for (int s = 0; s < 4; ++s) tuner.DecodeRdsGroup(Ps(s, &"POP FM  "[s * 2]).data());
    for (int s = 0; s < 8; ++s) tuner.DecodeRdsGroup(Rt2A(s, 0, &"Now playing: the morning show\r  "[s * 4]).data());
  }
  bool Cleared() const { return tuner.Rds().Ps().empty() && tuner.Rds().Rt().empty() && tuner.Rds().PtyText().empty(); }
};

TEST(RdsStationTest, EveryChangeOfStationStartsTheTextsAfresh) {
  {
    Tuned t;
    ASSERT_EQ(t.tuner.Rds().Rt(), L"Now playing: the morning show");
    ASSERT_EQ(t.tuner.Rds().Ps(), L"POP FM  ");
  }
  struct Case {
    const char* what;
    std::function<void(CRadioTuner&)> act;
    bool cleared;
  };
  const Case cases[] = {
      {"next preset", [](CRadioTuner& r) { r.NextPreset(); }, true},
      {"previous preset", [](CRadioTuner& r) { r.PrevPreset(); }, true},
      {"recall", [](CRadioTuner& r) { r.RecallPreset(0); }, true},
      {"seek up", [](CRadioTuner& r) { r.SeekUp(); }, true},
      {"seek down", [](CRadioTuner& r) { r.SeekDown(); }, true},
      {"step up", [](CRadioTuner& r) { r.StepUp(); }, true},
      {"AM", [](CRadioTuner& r) { r.SelectBand(BAND_AM); }, true},
      {"the MCU reports another frequency", [](CRadioTuner& r) { r.OnTunerStatus(CORE_CMD_FM_FREQ_BASE + 8850); },
       true},
      {"seek progress", [](CRadioTuner& r) { r.OnTunerStatus(CORE_CMD_FM_SEEK_BASE + 9010); }, true},
      {"the MCU confirms the frequency", [](CRadioTuner& r) { r.OnTunerStatus(CORE_CMD_FM_FREQ_BASE + 9000); }, false},
      {"tuning the same frequency again", [](CRadioTuner& r) { r.Tune(9000); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tuned t;
    c.act(t.tuner);
    EXPECT_EQ(t.Cleared(), c.cleared);
  }
}

// The issue as a driver met it: from 90.00 back to 88.50, whose text is shorter and has the same flag.
TEST(RdsStationTest, APresetNeverKeepsTheTextOfTheStationBefore) {
  Tuned t;
  t.tuner.PrevPreset();
  ASSERT_EQ(t.tuner.GetFreq(), 8850);
  for (int s = 0; s < 7; ++s) t.tuner.DecodeRdsGroup(Rt2A(s, 0, &"Headlines every half hour\r  "[s * 4]).data());
  EXPECT_EQ(t.tuner.ShownRadioText(), L"Headlines every half hour");
  EXPECT_EQ(t.tuner.CurrentPreset()->radioText, L"Headlines every half hour");
}

}  // namespace
}  // namespace radio_test
