/*
 * Drives a CSatTuner against a simulated receiver and checks the frames it sends, the state it
 * keeps and what it asks of its host. The usual round is to open quietly, clear the simulator's
 * record, make a call, Settle and compare Sent() with whole payloads; without the clearing, frames
 * of an earlier step would join the comparison. A payload starts with the count of the bytes after
 * it and then the code, so {4, 0x27, 1, 0, 20} tunes channel 20. The last test opens no link and
 * feeds payloads straight to HandleFrame.
 */
#include "tuner_fixture.h"

#include <thread>

namespace vemo::stelmar::test {
namespace {

using Clock = std::chrono::steady_clock;

TEST_F(TunerTest, OpenAndCloseSendTheirSequences) {
  tuner_->Open();
  EXPECT_TRUE(host_.Posted(kTunerReadyMsg));
  tuner_->SetChannel(tuner_->Channel());  // what the dialog answers to "ready"
  ASSERT_TRUE(tuner_->WaitLinkIdle(2s));
  // Ten frames: three for start-up, one tune, four text requests, then 0x2A and 0x2B once more.
  // Waiting for the full count keeps the comparison below from seeing a half-sent sequence.
  ASSERT_TRUE(sim_.WaitForFrames(3 + 1 + 4 + 2, 2s));
  EXPECT_EQ(Sent(), Join({{{3, 0x35, 1, 0}, {2, 0x1F, 1}, {3, 0x26, 1, 0}, {4, 0x27, 1, 0, 1}},
                          TextRequests(),
                          {{2, 0x2A, 1}, {2, 0x2B, 1}}}));
  EXPECT_EQ(sim_.BadFramesReceived(), 0u);

  sim_.ClearReceived();
  tuner_->Close();
  EXPECT_EQ(tuner_->State(), SAT_OFF);
  ASSERT_TRUE(sim_.WaitForFrames(1, 2s));
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{2, 0x21, 1}}));
  EXPECT_FALSE(tuner_->LinkOpen());
  EXPECT_TRUE(std::filesystem::exists(IniFile()));
}

TEST_F(TunerTest, ScanStartsAtTheFirstChannelOfTheService) {
  struct Case {
    int type;
    Bytes wire;
  };
  // The whole wire form is compared here: 0xFF 0x55, the payload, then a byte equal to the sum of
  // the payload bytes. For type 0 that is 0x04 + 0x27 + 0x01 + 0x00 + 0xB8 = 0xE4, with 0xB8 being
  // channel 184; types 1 and 2 start at channel 1.
  for (const Case& c : {Case{0, {0xFF, 0x55, 0x04, 0x27, 0x01, 0x00, 0xB8, 0xE4}},
                        Case{1, {0xFF, 0x55, 0x04, 0x27, 0x01, 0x00, 0x01, 0x2D}},
                        Case{2, {0xFF, 0x55, 0x04, 0x27, 0x01, 0x00, 0x01, 0x2D}}}) {
    tuner_->SetSatTypeValue(c.type);
    OpenQuietly();
    sim_.ClearReceived();
    tuner_->StartScan();
    EXPECT_EQ(tuner_->State(), SAT_SCAN);
    Settle();
    const auto received = sim_.Received();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().wire, c.wire);
    EXPECT_EQ(received.size(), 5u);  // the tune and four text requests
    tuner_->ScanStep();
    EXPECT_EQ(tuner_->State(), SAT_SCAN);
    Settle();
    // StartScan's five frames fill indexes 0 to 4, so index 5 is the first frame ScanStep caused.
    // A step sends 0x22 and leaves the state at SAT_SCAN.
    EXPECT_EQ(sim_.ReceivedPayloads()[5], (Bytes{2, 0x22, 1}));
  }
}

TEST_F(TunerTest, StatusReplyMovesToThePresetHoldingItsChannel) {
  OpenQuietly();
  // Band3 slot 2 holds channel 32.
  tuner_->SelectBand(2);
  tuner_->SetChannel(32);
  Settle();
  tuner_->StorePreset(2);
  tuner_->SelectBand(0);
  // Moves away from the stored slot on purpose, so that band 2 and slot 2 can come back only
  // through the status reply.
  tuner_->SetBankIndex(-1);
  ASSERT_EQ(tuner_->Band(), 0);

  bool after = false;
  tuner_->GetStatus([&] { after = true; });
  Settle();
  EXPECT_TRUE(after);
  EXPECT_EQ(tuner_->Channel(), 32);
  EXPECT_EQ(tuner_->Band(), 2);
  EXPECT_EQ(tuner_->BankIndex(), 2);
  EXPECT_FALSE(tuner_->OffPreset());

  // A channel that no preset holds: off preset, and the next band switch changes only the band.
  tuner_->SetChannel(7);
  Settle();
  tuner_->GetStatus();
  Settle();
  EXPECT_TRUE(tuner_->OffPreset());
  EXPECT_EQ(tuner_->BankIndex(), -1);
  sim_.ClearReceived();
  // Band3 still holds channel 32 in slot 2, yet no frame goes out: while off preset, a band switch
  // must not retune the receiver away from channel 7.
  tuner_->SelectBand(2);
  Settle();
  EXPECT_EQ(tuner_->Band(), 2);
  EXPECT_EQ(tuner_->BankIndex(), -1);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(TunerTest, RecallSendsTuneStatusAndTextRequests) {
  OpenQuietly();
  tuner_->SetChannel(20);
  Settle();
  tuner_->StorePreset(4);
  sim_.ClearReceived();
  tuner_->RecallPreset(4);
  tuner_->RecallPreset(6);  // no such slot: nothing
  Settle();
  // A recall asks for the status (0x1E) right after the tune. Slot 6 adds nothing to the list, as
  // the slots run from 0 to 5.
  EXPECT_EQ(Sent(), Join({{{4, 0x27, 1, 0, 20}, {2, 0x1E, 1}}, TextRequests()}));
  EXPECT_TRUE(host_.Posted(kTuneChangedMsg));
}

TEST_F(TunerTest, NextAndPreviousPresetWrapAcrossBanks) {
  OpenQuietly();
  tuner_->SetChannel(7);
  Settle();
  tuner_->StorePreset(0);  // Band1 slot 0
  tuner_->SelectBand(3);
  tuner_->SetChannel(200);
  Settle();
  tuner_->StorePreset(5);  // Band4 slot 5
  tuner_->SelectBand(0);
  Settle();
  ASSERT_EQ(tuner_->BankIndex(), 0);

  struct Step {
    bool next;
    int band, slot, channel;
  };
  // With two presets stored, each step has one place to go: Next from Band1 slot 0 passes the
  // empty slots to Band4 slot 5, and Next again wraps to Band1. Previous makes the same trip the
  // other way round.
  for (const Step s : {Step{true, 3, 5, 200}, Step{true, 0, 0, 7}, Step{false, 3, 5, 200}, Step{false, 0, 0, 7}}) {
    sim_.ClearReceived();
    s.next ? tuner_->NextPreset() : tuner_->PrevPreset();
    Settle();
    EXPECT_EQ(tuner_->Band(), s.band);
    EXPECT_EQ(tuner_->BankIndex(), s.slot);
    EXPECT_EQ(tuner_->Channel(), s.channel);
    // Unlike RecallPreset, stepping sends no 0x1E after the tune.
    EXPECT_EQ(Sent(), Join({{{4, 0x27, 1, 0, static_cast<std::uint8_t>(s.channel)}}, TextRequests()}));
  }
}

TEST_F(TunerTest, SeekSetsTheStatusTimer) {
  OpenQuietly();
  sim_.ClearReceived();
  tuner_->SeekUp();
  tuner_->SeekDown();
  tuner_->TuneChannel(255);
  Settle();
  EXPECT_EQ(
      Sent(),
      Join({{{2, 0x23, 1}}, TextRequests(), {{2, 0x22, 1}}, TextRequests(), {{4, 0x27, 1, 0, 255}}, TextRequests()}));
  // The parentheses pick the count-and-value constructor: three equal entries, one for each of the
  // three calls above. The status request is left to that timer, which is why no 0x1E appears
  // among the frames.
  EXPECT_EQ(host_.Timers(), (std::vector<std::pair<UINT, UINT>>(3, {kStatusTimer, kStatusTimerMs})));
}

TEST_F(TunerTest, TextsFromTheReceiverArriveWithoutAsking) {
  OpenQuietly();
  // Drops the messages posted while opening, so the two Posted checks at the end can be met only
  // by this tune.
  host_.Clear();
  tuner_->SetChannel(32);
  // Polls for up to 2 s (100 times 20 ms). The title stands for the whole set: the other three
  // texts are checked right after it, so they must have arrived by then.
  for (int i = 0; i < 100 && tuner_->Title() != L"Morning Kettle"; ++i) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(tuner_->StationName(), L"Coffee House");
  EXPECT_EQ(tuner_->Category(), L"Folk");
  EXPECT_EQ(tuner_->Artist(), L"Ada Lind");
  EXPECT_EQ(tuner_->Title(), L"Morning Kettle");
  EXPECT_TRUE(host_.Posted(kStationInfoMsg));
  EXPECT_TRUE(host_.Posted(kMusicInfoMsg));
}

TEST_F(TunerTest, VersionTextComesFromAVersionReplyOnly) {
  OpenQuietly();
  sim_.WithReceiver([](satsim::SatReceiver& r) { r.SetVersion("SX 2.1 \xC3\xA9"); });
  // A start value other than empty tells a callback that never ran from one that delivered an
  // empty text.
  std::wstring version = L"unset";
  tuner_->GetVersion([&](std::wstring text) { version = std::move(text); });
  Settle();
  // The bytes C3 A9 are UTF-8 for U+00E9, so the reply has to be decoded and not widened byte by
  // byte.
  EXPECT_EQ(version, L"SX 2.1 \u00E9");

  // A receiver that answers with something else first, then nothing: no version.
  satsim::SatFaults faults;
  faults.silent = true;
  sim_.SetFaults(faults);
  sim_.SendPayload(Bytes{3, 0x40, 1, 3});
  tuner_->QueryVersion();
  EXPECT_EQ(tuner_->State(), SAT_QUERY);
}

TEST_F(TunerTest, SilentReceiverNeverHoldsTheCaller) {
  OpenQuietly();
  satsim::SatFaults faults;
  faults.silent = true;
  sim_.SetFaults(faults);
  const auto start = Clock::now();
  bool done = false;
  tuner_->GetStatus([&] { done = true; });
  tuner_->RequestTexts();
  EXPECT_LT(Clock::now() - start, 100ms);
  // The requests queue behind the waiting exchange and go out after it.
  std::this_thread::sleep_for(300ms);
  // Runs callbacks of finished exchanges on this thread. After 300 ms of a 4000 ms wait the status
  // exchange is still open, so done must stay false.
  tuner_->RunCompletions();
  EXPECT_FALSE(done);

  // Closing does not wait out the 4000 ms: the shut-down goes out promptly.
  const std::size_t before = sim_.Received().size();
  const auto closeStart = Clock::now();
  tuner_->Close();
  EXPECT_LT(Clock::now() - closeStart, 1000ms);
  EXPECT_GE(sim_.WaitForCode(0x21, before, 1s), 0);
}

// Frames the receiver sends on its own, as the reader hands them over.
TEST(SatTunerFrames, TextAndStatusFramesAreCheckedAndCut) {
  CSatTuner tuner;
  RecordingHost host;
  tuner.SetOwner(&host);
  // Builds a text payload and fills in the length last. Codes other than 0x21 have one more header
  // byte before the text. "Jazz" under 0x21 gives 8 bytes, so the first becomes 7.
  auto text = [](std::uint8_t code, std::string s) {
    Bytes p{0, code, 1, 9};
    if (code != 0x21) p.push_back(0);
    p.insert(p.end(), s.begin(), s.end());
    p[0] = static_cast<std::uint8_t>(p.size() - 1);
    return p;
  };
  struct Case {
    const char* what;
    Bytes payload;
    std::wstring (CSatTuner::*field)() const;
    std::wstring expected;
  };
  const std::string forty(40, 'x');
  // Artist text is cut to 32 characters. In the malformed title C3 opens a two-byte sequence that
  // 28 cannot continue, so C3 becomes U+FFFD and 28 stays as "(".
  const std::vector<Case> cases = {
      {"category", text(0x21, "Jazz"), &CSatTuner::Category, L"Jazz"},
      {"empty category", Bytes{3, 0x21, 1, 9}, &CSatTuner::Category, L"No Station Type"},
      {"category shorter than its header", Bytes{1, 0x21}, &CSatTuner::Category, L"No Station Type"},
      {"name", text(0x22, "K\xC5\x8Dji"), &CSatTuner::StationName, L"K\u014Dji"},
      {"empty name", text(0x22, ""), &CSatTuner::StationName, L"No Station Name"},
      {"name shorter than its header", Bytes{2, 0x22, 1}, &CSatTuner::StationName, L"No Station Name"},
      {"long artist", text(0x23, forty), &CSatTuner::Artist, std::wstring(32, L'x')},
      {"empty artist", text(0x23, ""), &CSatTuner::Artist, L"No Artist Name"},
      {"malformed title", text(0x24, "A\xC3\x28"), &CSatTuner::Title, L"A\uFFFD("},
      {"empty title", text(0x24, ""), &CSatTuner::Title, L"No Music Name"},
  };
  // One tuner serves all cases in order, so the empty category has to replace the "Jazz" left by
  // the case before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tuner.HandleFrame(c.payload);
    EXPECT_EQ((tuner.*c.field)(), c.expected);
  }
  // The channel is read at index 5 and the service type at index 10, the last byte of this 11-byte
  // payload.
  tuner.HandleFrame(Bytes{10, 0x1E, 1, 0, 0, 77, 0, 0, 0, 0, 2});
  EXPECT_EQ(tuner.Channel(), 77);
  EXPECT_EQ(tuner.SatType(), 2);
  tuner.HandleFrame(Bytes{5, 0x1E, 1, 0, 0, 99, 0});  // too short to carry the service type
  // The short frame does have 99 at index 5; keeping 77 shows that such a frame is dropped whole,
  // not applied in part.
  EXPECT_EQ(tuner.Channel(), 77);
  tuner.HandleFrame(Bytes{3, 0x40, 1, 3});
  EXPECT_EQ(tuner.Channel(), 77);
}

}  // namespace
}  // namespace vemo::stelmar::test
