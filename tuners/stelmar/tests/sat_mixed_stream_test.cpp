// The receiver talks on its own while the tuner waits for a reply: every frame of such a mixed stream is
// applied, in the order it came, and the reply is still the one asked for.
#include "tuner_fixture.h"

#include <string>

namespace vemo::stelmar::test {
namespace {

// A scripted receiver answers one request with the frames given, in that order.
void AnswerWith(satsim::SatSimulator& sim, std::uint8_t request, std::vector<Bytes> frames) {
  sim.SetSecondPeer([request](std::uint8_t code) { return code == request; },
                    [frames](const Bytes&) { return frames; });
}

struct Texts {
  Bytes name, category, artist, title, status;
};

// Texts of channel 32 that the receiver's own channel map does not hold, and its status.
Texts Channel32(satsim::SatSimulator& sim) {
  return sim.WithReceiver([](satsim::SatReceiver& r) {
    r.Answer({4, 0x27, 1, 0, 32});
    return Texts{r.TextFrame(0x22, "Mixed Name"), r.TextFrame(0x21, "Mixed Category"),
                 r.TextFrame(0x23, "Mixed Artist"), r.TextFrame(0x24, "Mixed Title"), r.StatusFrame()};
  });
}

std::vector<UINT> InfoPosts(RecordingHost& host) {
  std::vector<UINT> posts;
  for (const auto& [message, wParam] : host.Posts()) {
    if (message == kStationInfoMsg || message == kMusicInfoMsg) posts.push_back(message);
  }
  return posts;
}

TEST_F(TunerTest, FramesArrivingDuringTheStatusExchangeAreAllApplied) {
  OpenQuietly();
  const Texts t = Channel32(sim_);
  struct Case {
    const char* what;
    std::vector<Bytes> answer;
    std::wstring name, category, artist, title;
    std::vector<UINT> posts;
  };
  const Case cases[] = {
      {"a name, then the status", {t.name, t.status}, L"Mixed Name", L"", L"", L"", {kStationInfoMsg}},
      {"a mixed stream",
       {t.name, t.category, t.artist, t.status, t.title},
       L"Mixed Name",
       L"Mixed Category",
       L"Mixed Artist",
       L"Mixed Title",
       {kStationInfoMsg, kStationInfoMsg, kMusicInfoMsg, kMusicInfoMsg}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tuner_->SetChannel(1);
    Settle(300ms);  // the receiver's own texts of channel 1 come and go first
    tuner_->ClearTexts();
    host_.Clear();
    AnswerWith(sim_, 0x1E, c.answer);
    tuner_->GetStatus();
    Settle(300ms);
    EXPECT_EQ(tuner_->Channel(), 32) << "the status is the reply";
    EXPECT_EQ(tuner_->StationName(), c.name);
    EXPECT_EQ(tuner_->Category(), c.category);
    EXPECT_EQ(tuner_->Artist(), c.artist);
    EXPECT_EQ(tuner_->Title(), c.title);
    EXPECT_EQ(InfoPosts(host_), c.posts);
  }
}

TEST_F(TunerTest, FramesArrivingDuringTheVersionExchangeAreAllApplied) {
  OpenQuietly();
  const Texts t = Channel32(sim_);
  AnswerWith(sim_, 0x34, {t.category, t.status, t.name, Bytes{5, 0x25, 1, '2', '.', '4'}});
  Settle(300ms);
  tuner_->ClearTexts();
  host_.Clear();
  std::wstring version = L"unset";
  tuner_->GetVersion([&](std::wstring text) { version = std::move(text); });
  Settle(300ms);
  EXPECT_EQ(version, L"2.4");
  EXPECT_EQ(tuner_->Category(), L"Mixed Category");
  EXPECT_EQ(tuner_->StationName(), L"Mixed Name");
  EXPECT_EQ(tuner_->Channel(), 32) << "the status frame before the version";
  EXPECT_EQ(InfoPosts(host_), (std::vector<UINT>{kStationInfoMsg, kStationInfoMsg}));
}

}  // namespace
}  // namespace vemo::stelmar::test
