// The tuner model without windows: what each action and each MCU report sends, posts and changes.
#include <gtest/gtest.h>

#include <core/core_cmd.h>

#include "fake_radio_host.h"

namespace radio_test {
namespace {

// Drives the tuner model against a fake host and compares the codes it sends and the messages it
// posts, in order, with the band, frequency, state and presets it is left with. The host is
// declared before the tuner because the tuner is built from it. Tests play the MCU by handing
// codes to OnTunerStatus and play the user by calling the actions. FM frequencies count in units
// of 10 kHz, so 8750 is 87.5 MHz, while AM counts in kHz. A tune code is 200000 plus the FM
// frequency or 100000 plus the AM one.
struct Fixture {
  FakeRadioHost host;
  CRadioTuner tuner{host};
  Fixture(int state = TUNER_IDLE, int band = BAND_FM1, int freq = 8750) {
    tuner.SetState(state);
    tuner.SetBand(band);
    tuner.Tune(freq);
    // Drops whatever the set-up logged, so an expected log holds only what the test itself causes.
    host.log.clear();
  }
};

TEST(RadioTunerTest, ConstructionStartsUpOnFm1AtRegionZerosMinimumWithEmptyBanks) {
  FakeRadioHost host;
  CRadioTuner tuner(host);
  EXPECT_EQ(tuner.GetState(), TUNER_STARTUP);
  EXPECT_EQ(tuner.GetBand(), BAND_FM1);
  EXPECT_EQ(tuner.GetFreq(), 8750);
  // An index of -1 means that the bank has no current preset.
  EXPECT_EQ(tuner.GetIndexOf(BAND_AM), -1);
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_EQ(tuner.Bank(BAND_AM)[slot].band, PRESET_KIND_AM);
    EXPECT_EQ(tuner.Bank(BAND_FM3)[slot].band, PRESET_KIND_FM);
    EXPECT_EQ(tuner.Bank(BAND_FM3)[slot].valid, 0);
  }
  // Building the tuner must not talk to the MCU; the region code goes out only with Start.
  EXPECT_TRUE(host.log.empty());
}

TEST(RadioTunerTest, StartSendsTheRegionCodeAndTakesTaFromTheParameters) {
  struct Case {
    int stored, region;
    DWORD code;
  };
  // The code sent is 118 plus the region. A stored value outside 0 to 2 falls back to region 0, so
  // both 3 and -1 send 118.
  for (const Case& c : {Case{0, 0, 118}, Case{1, 1, 119}, Case{2, 2, 120}, Case{3, 0, 118}, Case{-1, 0, 118}}) {
    FakeRadioHost host;
    host.params[L"radio_local"] = c.stored;
    host.params[L"radio_ta"] = 1;
    CRadioTuner tuner(host);
    // Leaves start-up first, so the check below shows that Start itself puts the tuner back into
    // it.
    tuner.SetState(TUNER_IDLE);
    tuner.Start();
    EXPECT_EQ(tuner.GetState(), TUNER_STARTUP);
    EXPECT_EQ(tuner.Region(), c.region) << c.stored;
    EXPECT_EQ(tuner.GetTa(), 1);
    EXPECT_EQ(host.Sent(), std::vector<DWORD>{c.code}) << c.stored;
  }
}

TEST(RadioTunerTest, SwitchesAndCloseSendTheirCodes) {
  Fixture f;
  f.tuner.ToggleTa();
  f.tuner.ToggleTa();
  f.tuner.SetAf(1);
  f.tuner.SetAf(0);
  EXPECT_EQ(f.host.Sent(), (std::vector<DWORD>{517, 518, 519, 520}));
  EXPECT_EQ(f.host.params[L"radio_ta"], 0);
  // Four switch calls lead to two saves, so not every switch writes its parameter.
  EXPECT_EQ(f.host.saves, 2);

  f.host.log.clear();
  f.tuner.SetState(TUNER_TUNING);
  f.tuner.Close();
  // A busy tuner is given a wait before the off code 117; the order matters, as the log is
  // compared entry by entry.
  EXPECT_EQ(f.host.log, (std::vector<Event>{{Event::kWait, 1000}, Send(117)}));
  EXPECT_EQ(f.tuner.GetState(), TUNER_OFF);
  f.host.log.clear();
  f.tuner.SetState(TUNER_IDLE);
  f.tuner.Close();
  EXPECT_EQ(f.host.log, (std::vector<Event>{Send(117)})) << "an idle tuner goes off at once";
}

// Every report in every state: what it sends, posts and leaves.
TEST(RadioTunerTest, ReportsAreReadInTheirOrderOfRangesAndByState) {
  struct Case {
    const char* what;
    int state, band;
    DWORD code;
    std::vector<Event> log;
    int freq, stateAfter;
  };
  // A code's range decides its meaning and the state decides the reaction. 229000 is 220000 +
  // 9000, progress at 90.00 MHz, while 209000 is 200000 + 9000, tuned to the same frequency. Both
  // ends of the FM progress range belong to it: 240000 still gives 240000 - 220000 = 20000. A
  // report for the other waveband changes nothing, and an FM tuned report is sent back to the MCU
  // only when idle, not while seeking.
  const std::vector<Case> cases = {
      {"start-up done", TUNER_STARTUP, BAND_FM1, 115, {Post(WM_TUNER_READY)}, 8750, TUNER_IDLE},
      {"scan step done", TUNER_SCAN, BAND_FM1, 115, {Post(WM_REFRESH_ALL)}, 8750, TUNER_SCAN},
      {"auto-store done", TUNER_AUTOSTORE, BAND_FM1, 115, {Post(WM_AUTOSTORE_DONE)}, 8750, TUNER_IDLE},
      {"tuning done", TUNER_TUNING, BAND_FM1, 115, {}, 8750, TUNER_IDLE},
      {"FM progress idle", TUNER_IDLE, BAND_FM1, 229000, {Post(WM_REFRESH_ALL)}, 9000, TUNER_IDLE},
      {"FM progress scan", TUNER_SCAN, BAND_FM2, 229000, {Post(WM_SEEK_PROGRESS, 9000)}, 9000, TUNER_SCAN},
      {"FM progress on AM", TUNER_SCAN, BAND_AM, 229000, {}, 531, TUNER_SCAN},
      {"120000 is AM progress", TUNER_SCAN, BAND_AM, 120000, {Post(WM_SEEK_PROGRESS, 0)}, 0, TUNER_SCAN},
      {"AM progress on FM", TUNER_SCAN, BAND_FM1, 120000, {}, 8750, TUNER_SCAN},
      {"220000 is FM progress", TUNER_SEEK_UP, BAND_FM1, 220000, {}, 0, TUNER_SEEK_UP},
      {"240000 is FM progress",
       TUNER_AUTOSTORE,
       BAND_FM1,
       240000,
       {Post(WM_SEEK_PROGRESS, 20000)},
       20000,
       TUNER_AUTOSTORE},
      {"FM tuned idle", TUNER_IDLE, BAND_FM1, 209000, {Send(209000), Post(WM_REFRESH_ALL)}, 9000, TUNER_IDLE},
      {"FM tuned outside the plan",
       TUNER_IDLE,
       BAND_FM1,
       211000,
       {Send(208750), Post(WM_REFRESH_ALL)},
       11000,
       TUNER_IDLE},
      {"FM tuned while AM seeks", TUNER_SEEK_UP, BAND_AM, 209000, {}, 531, TUNER_SEEK_UP},
      {"FM tuned in start-up", TUNER_STARTUP, BAND_FM1, 209000, {}, 8750, TUNER_STARTUP},
      {"FM tuned seeking", TUNER_SEEK_DOWN, BAND_FM1, 209100, {Post(WM_REFRESH_ALL)}, 9100, TUNER_SEEK_DOWN},
      {"FM tuned tuning", TUNER_TUNING, BAND_FM1, 209000, {}, 8750, TUNER_TUNING},
      {"FM tuned off", TUNER_OFF, BAND_FM1, 209000, {}, 8750, TUNER_OFF},
      {"AM tuned idle", TUNER_IDLE, BAND_AM, 100999, {Send(100999), Post(WM_REFRESH_ALL)}, 999, TUNER_IDLE},
      {"AM tuned on FM", TUNER_IDLE, BAND_FM1, 100999, {}, 8750, TUNER_IDLE},
      {"other codes", TUNER_IDLE, BAND_FM1, 78, {}, 8750, TUNER_IDLE},
      {"radio data", TUNER_IDLE, BAND_FM1, 500, {}, 8750, TUNER_IDLE},
      {"yield", TUNER_IDLE, BAND_FM1, 512, {}, 8750, TUNER_IDLE},
      {"beyond the ranges", TUNER_IDLE, BAND_FM1, 400005, {}, 8750, TUNER_IDLE},
  };
  for (const Case& c : cases) {
    // Each case starts at its waveband's lowest frequency, so an ignored report shows up as an
    // unchanged 531 or 8750.
    Fixture f(c.state, c.band, c.band == BAND_AM ? 531 : 8750);
    f.tuner.OnTunerStatus(c.code);
    EXPECT_EQ(f.host.log, c.log) << c.what;
    EXPECT_EQ(f.tuner.GetFreq(), c.freq) << c.what;
    EXPECT_EQ(f.tuner.GetState(), c.stateAfter) << c.what;
  }
}

TEST(RadioTunerTest, ATunedCodeDuringStartUpWaitsForTheEndOfStartUp) {
  Fixture f(TUNER_STARTUP);
  f.tuner.OnTunerStatus(209000);
  // The model only keeps the code; ending start-up does not apply it, so the caller has to pass it
  // in again.
  EXPECT_EQ(f.tuner.GetPendingCode(), 209000u);
  EXPECT_EQ(f.tuner.GetFreq(), 8750) << "not shown at once";
  f.tuner.OnTunerStatus(115);
  // The dialog hands the pending code over once start-up has ended.
  f.tuner.OnTunerStatus(f.tuner.GetPendingCode());
  // Passed in again while idle, the code is treated like any other tuned report: it sets 9000 and
  // is sent back once.
  EXPECT_EQ(f.tuner.GetFreq(), 9000);
  EXPECT_EQ(f.host.Sent(), std::vector<DWORD>{209000});
}

// An MCU that reports every tune back: the idle re-send must come to rest.
TEST(RadioTunerTest, AnMcuAnsweringEveryTuneComesToRest) {
  // Covers an FM frequency inside the plan, one above it and an AM one, each starting on the
  // matching waveband.
  for (DWORD first : {209000u, 211000u, 100999u}) {
    Fixture f(TUNER_IDLE, first < 200000 ? BAND_AM : BAND_FM1, first < 200000 ? 531 : 8750);
    f.tuner.OnTunerStatus(first);
    std::size_t answered = 0;
    // Each round answers the codes not yet answered. The loop ends when none are left, and the
    // limit of ten rounds keeps a tuner that sends for ever from hanging the test.
    for (int round = 0; round < 10 && answered < f.host.Sent().size(); ++round) {
      // Works on a copy, because answering a code may log further sends; those are picked up in
      // the next round.
      const std::vector<DWORD> sent = f.host.Sent();
      for (; answered < sent.size(); ++answered) f.tuner.OnTunerStatus(sent[answered]);
    }
    // The first report may be sent back once, but the answer to that must not cause another send.
    // For 209000 that means one 209000 out, its echo in, then silence.
    EXPECT_LE(f.host.Sent().size(), 1u) << first;
    EXPECT_EQ(answered, f.host.Sent().size()) << "still sending after ten rounds: " << first;
  }
}

TEST(RadioTunerTest, StepsWrapAtTheEndsOfTheBandWithoutRounding) {
  struct Case {
    int region, band, freq;
    bool up;
    int expect;
  };
  // Region 0 steps FM by 10 and region 2 by 5. Past either end the frequency jumps to the opposite
  // limit, as from 10800 up to 8750. A frequency off the grid stays off it: 8753 goes to 8763, not
  // to 8760.
  for (const Case& c :
       {Case{0, BAND_FM1, 10800, true, 8750}, Case{0, BAND_FM1, 8750, false, 10800}, Case{0, BAND_AM, 531, false, 1620},
        Case{0, BAND_AM, 1620, true, 531}, Case{2, BAND_FM2, 8750, true, 8755}, Case{1, BAND_FM1, 10790, true, 8750},
        Case{1, BAND_AM, 525, true, 535}, Case{0, BAND_FM1, 8753, true, 8763}}) {
    Fixture f(TUNER_IDLE, c.band, c.freq);
    // The region is set after the frequency, and neither call may correct it: 525 lies below
    // region 0's AM minimum of 531 but must still be there for the step to reach 535.
    f.tuner.SetRegion(c.region);
    c.up ? f.tuner.StepUp() : f.tuner.StepDown();
    EXPECT_EQ(f.tuner.GetFreq(), c.expect);
    EXPECT_EQ(f.tuner.GetState(), TUNER_TUNING);
    const DWORD base = c.band == BAND_AM ? 100000 : 200000;
    // A step posts the refresh before it sends the tune code, the reverse of NextPreset.
    EXPECT_EQ(f.host.log, (std::vector<Event>{Post(WM_REFRESH_ALL), Send(base + c.expect)}));
    EXPECT_EQ(f.tuner.GetOffPreset(), 1) << "no preset matches";
  }
}

TEST(RadioTunerTest, AStepOntoAPresetSelectsItsBank) {
  Fixture f(TUNER_IDLE, BAND_FM1, 9000);
  // 9000 plus one step is 9010, which is stored only in FM3. The match is looked for beyond the
  // current bank, so the step also changes the band from FM1 to FM3.
  Store(f.tuner, BAND_FM3, 4, 9010);
  f.tuner.StepUp();
  EXPECT_EQ(f.tuner.GetBand(), BAND_FM3);
  EXPECT_EQ(f.tuner.GetBankIndex(), 4);
}

TEST(RadioTunerTest, NextAndPreviousWalkAllFmBanksAndMayChangeTheBand) {
  {
    Fixture f;  // FM1, no current preset, presets only in FM3
    Store(f.tuner, BAND_FM3, 2, 9500);
    Store(f.tuner, BAND_FM3, 4, 9700);
    // The FM banks form one ring of 24 positions, six to a bank. With no current preset the walk
    // starts at position 0 and stops at the first valid slot, here 2 * 6 + 2 = 14.
    f.tuner.NextPreset();
    EXPECT_EQ(f.tuner.GetBand(), BAND_FM3);
    EXPECT_EQ(f.tuner.GetBankIndex(), 2);
    EXPECT_EQ(f.tuner.GetState(), TUNER_TUNING);
    EXPECT_EQ(f.host.log, (std::vector<Event>{Send(209500), Post(WM_REFRESH_ALL)}));
  }
  {
    Fixture f;  // previous from position -1 tests 22 (FM4 slot 4) first
    Store(f.tuner, BAND_FM4, 4, 9800);
    Store(f.tuner, BAND_FM4, 5, 9900);
    f.tuner.PrevPreset();
    EXPECT_EQ(f.tuner.GetBand(), BAND_FM4);
    EXPECT_EQ(f.tuner.GetBankIndex(), 4);
    // From position 22 the walk goes down through empty slots to 0 and then wraps to 23, FM4 slot
    // 5, which the first call had passed over.
    f.tuner.PrevPreset();
    EXPECT_EQ(f.tuner.GetBankIndex(), 5) << "wraps round past FM1 slot 0";
  }
  {
    Fixture f(TUNER_IDLE, BAND_AM, 531);
    Store(f.tuner, BAND_AM, 1, 999);
    Store(f.tuner, BAND_AM, 4, 1404);
    f.tuner.PrevPreset();  // from -1: 4 first
    EXPECT_EQ(f.tuner.GetBankIndex(), 4);
    // AM has a ring of its own with six slots: from 4 the walk passes the empty 5 and 0 and stops
    // at 1.
    f.tuner.NextPreset();
    EXPECT_EQ(f.tuner.GetBankIndex(), 1);
    EXPECT_EQ(f.tuner.GetFreq(), 999);
  }
  {
    Fixture f;
    f.tuner.NextPreset();
    f.tuner.PrevPreset();
    EXPECT_TRUE(f.host.log.empty()) << "no valid preset: nothing";
  }
}

TEST(RadioTunerTest, RecallClampsAnImpossibleFrequencyAndIgnoresSlotsBeyondTheBank) {
  Fixture f;
  // 12000 lies above the FM limit of 10800. Recall replaces it with the band's minimum, 8750,
  // rather than with the nearer end.
  Store(f.tuner, BAND_FM1, 2, 12000);
  f.tuner.RecallPreset(6);
  f.tuner.RecallPreset(-1);
  EXPECT_TRUE(f.host.log.empty());
  f.tuner.RecallPreset(2);
  EXPECT_EQ(f.host.log, (std::vector<Event>{Send(208750), Post(WM_TUNE_CHANGED)}));
  EXPECT_EQ(f.tuner.Bank(BAND_FM1)[2].freq, 8750) << "corrected in place";
  EXPECT_EQ(f.tuner.GetFreq(), 8750);
  EXPECT_EQ(f.tuner.GetBankIndex(), 2);
}

TEST(RadioTunerTest, BandFourHasNoBankAndNoCurrentPreset) {
  Fixture f(TUNER_IDLE, BAND_FM, 9000);
  Store(f.tuner, BAND_FM1, 0, 9500);
  f.tuner.SetBankIndex(3);
  EXPECT_EQ(f.tuner.GetBankIndex(), -1);
  EXPECT_EQ(f.tuner.CurrentPreset(), nullptr);
  EXPECT_EQ(f.tuner.CurrentBank(), nullptr);
  // FM1 slot 0 holds a valid preset, yet a recall on band 4 must not reach into another band's
  // bank.
  f.tuner.RecallPreset(0);
  EXPECT_TRUE(f.host.log.empty());
  f.tuner.NextPreset();
  EXPECT_EQ(f.tuner.GetBand(), BAND_FM1) << "next leaves band 4 for the first FM preset";
  EXPECT_EQ(f.tuner.GetBankIndex(), 0);
}

TEST(RadioTunerTest, BandSelection) {
  {
    Fixture f(TUNER_IDLE, BAND_FM1, 9123);  // off any preset: FM2 keeps the frequency
    // Marks the frequency as belonging to no preset, which lets a change between FM banks keep it
    // without sending a tune.
    f.tuner.SetOffPreset(1);
    f.tuner.SelectBand(BAND_FM2);
    EXPECT_EQ(f.host.log, (std::vector<Event>{Post(WM_REFRESH_ALL)}));
    EXPECT_EQ(f.tuner.GetBand(), BAND_FM2);
    EXPECT_EQ(f.tuner.GetFreq(), 9123);
  }
  {
    Fixture f(TUNER_IDLE, BAND_AM, 999);  // AM to an FM bank without a current preset: FM minimum
    f.tuner.SelectBand(BAND_FM3);
    EXPECT_EQ(f.host.log, (std::vector<Event>{Post(WM_TUNE_CHANGED), Send(208750), Post(WM_REFRESH_ALL)}));
    EXPECT_EQ(f.tuner.GetBand(), BAND_FM3);
  }
  {
    Fixture f(TUNER_IDLE, BAND_FM1, 9000);  // to a bank with a current preset: recalled
    Store(f.tuner, BAND_FM2, 3, 10110);
    f.tuner.Bank(BAND_FM2);
    // SetBankIndex acts on the current band, so the test moves to FM2 to give it a current preset
    // and then returns to FM1.
    f.tuner.SetBand(BAND_FM2);
    f.tuner.SetBankIndex(3);
    f.tuner.SetBand(BAND_FM1);
    f.tuner.SelectBand(BAND_FM2);
    // The first WM_TUNE_CHANGED comes from the change of band; the send and the second one are
    // what recalling a preset logs by itself.
    EXPECT_EQ(f.host.log,
              (std::vector<Event>{Post(WM_TUNE_CHANGED), Send(210110), Post(WM_TUNE_CHANGED), Post(WM_REFRESH_ALL)}));
    EXPECT_EQ(f.tuner.GetFreq(), 10110);
  }
  {
    Fixture f(TUNER_IDLE, BAND_FM1, 9000);  // to AM without a preset: AM minimum
    // Even off any preset the frequency cannot be kept here, since 9000 means nothing on AM.
    f.tuner.SetOffPreset(1);
    f.tuner.SelectBand(BAND_AM);
    EXPECT_EQ(f.host.log, (std::vector<Event>{Post(WM_TUNE_CHANGED), Send(100531), Post(WM_REFRESH_ALL)}));
    EXPECT_EQ(f.tuner.GetFreq(), 531);
  }
}

TEST(RadioTunerTest, ASeekThatStopsOnAPresetRecallsItWhenItEnds) {
  Fixture f;
  Store(f.tuner, BAND_FM2, 1, 9600, L"Nine Six");
  f.tuner.SetBankIndex(-1);
  f.tuner.SeekUp();
  // The progress report moves the shown frequency to 9500 and the tuned report below moves it to
  // 9600. Only the 115 after them ends the seek and looks for a matching preset.
  f.tuner.OnTunerStatus(229500);
  f.tuner.OnTunerStatus(209600);
  f.tuner.OnTunerStatus(115);
  EXPECT_EQ(f.tuner.GetBand(), BAND_FM2);
  EXPECT_EQ(f.tuner.GetBankIndex(), 1);
  EXPECT_EQ(f.tuner.GetState(), TUNER_IDLE);
  EXPECT_EQ(f.tuner.ShownName(), L"Nine Six");
  // 113 starts the seek. The tuned report is not sent back while seeking, so the 209600 comes from
  // the recall at the end.
  EXPECT_EQ(f.host.Sent(), (std::vector<DWORD>{113, 209600}));
}

TEST(RadioTunerTest, AutoStoreOfThirtyStationsFillsTwentyFourSlotsAndEndsOnce) {
  Fixture f(TUNER_IDLE, BAND_FM3, 9000);
  Store(f.tuner, BAND_FM2, 0, 9999, L"old");
  f.tuner.StartAutoStore();
  EXPECT_EQ(f.tuner.GetBand(), BAND_FM1);
  EXPECT_EQ(f.tuner.Bank(BAND_FM2)[0].valid, 0) << "the FM banks are emptied first";
  for (int i = 0; i < 30; ++i) {
    // Station i lands in bank i / 6, slot i % 6. The state check stops the feeding once the tuner
    // has left auto-store, which must happen at the 24th station.
    if (f.tuner.GetState() == TUNER_AUTOSTORE) f.tuner.OnTunerStatus(200000 + 8800 + 50 * i);
  }
  int valid = 0;
  for (int band = BAND_FM1; band <= BAND_FM4; ++band) {
    for (int slot = 0; slot < 6; ++slot) valid += f.tuner.Bank(band)[slot].valid;
    // Every filled bank is left with its first slot as the current preset.
    EXPECT_EQ(f.tuner.GetIndexOf(band), 0) << band;
  }
  EXPECT_EQ(valid, 24);
  EXPECT_EQ(f.tuner.GetState(), TUNER_IDLE);
  const auto posted = f.host.Posted();
  EXPECT_EQ(std::count(posted.begin(), posted.end(), WM_AUTOSTORE_DONE), 1);
  EXPECT_EQ(std::count(posted.begin(), posted.end(), WM_SEEK_PROGRESS), 24);
  // The last stored station is number 23, at 8800 + 50 * 23 = 9950.
  EXPECT_EQ(f.tuner.Bank(BAND_FM4)[5].freq, 8800 + 50 * 23);
  EXPECT_EQ(f.tuner.Bank(BAND_FM1)[0].name, L" 88.0 MHz");
  // Only the start of auto-store is sent; the stations found are not echoed as they would be when
  // idle.
  EXPECT_EQ(f.host.Sent(), std::vector<DWORD>{112});
}

TEST(RadioTunerTest, AmAutoStoreFillsSixSlots) {
  Fixture f(TUNER_IDLE, BAND_AM, 531);
  f.tuner.StartAutoStore();
  EXPECT_EQ(f.tuner.GetBand(), BAND_AM);
  // Offers up to eight stations, but the bank is full after six and the state check ends the loop
  // there.
  for (int i = 0; i < 8 && f.tuner.GetState() == TUNER_AUTOSTORE; ++i) f.tuner.OnTunerStatus(100540 + 90 * i);
  EXPECT_EQ(f.tuner.GetState(), TUNER_IDLE);
  EXPECT_EQ(f.tuner.GetIndexOf(BAND_AM), 0);
  for (int slot = 0; slot < 6; ++slot) EXPECT_EQ(f.tuner.Bank(BAND_AM)[slot].freq, 540 + 90 * slot);
  EXPECT_EQ(f.tuner.Bank(BAND_AM)[2].name, L"720 KHz");
}

TEST(RadioTunerTest, DefaultNames) {
  struct Case {
    int kind, freq;
    const wchar_t* name;
  };
  // The number is padded on the left to five characters, so 8750 gets a leading space and 8755
  // does not. A last digit of zero is dropped, but the one after the point stays: 10105 reads
  // 101.05.
  for (const Case& c : {Case{PRESET_KIND_FM, 8755, L"87.55 MHz"}, Case{PRESET_KIND_FM, 8750, L" 87.5 MHz"},
                        Case{PRESET_KIND_FM, 10800, L"108.0 MHz"}, Case{PRESET_KIND_AM, 531, L"531 KHz"},
                        Case{PRESET_KIND_FM, 10105, L"101.05 MHz"}}) {
    RADIO_PRESET record = MakePreset(c.kind, c.freq);
    EXPECT_EQ(CRadioTuner::DefaultName(record), c.name);
  }
}

}  // namespace
}  // namespace radio_test
