// RDS decoding: group sequences in, PS, PTY name, radio text, AF list and other-network data out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>

#include <base/strings.h>
#include <radio/rds_decoder.h>
#include <support/temp_file.h>

#include "fake_radio_host.h"
#include "rds_groups.h"

namespace radio_test {
namespace {

// Feeds hand-built RDS groups to a decoder and checks the texts, flags and lists it collects, then
// does the same through a tuner to see what reaches its presets and their file. The decoder keeps
// state between groups, so the order of the groups in a list is part of each test. This helper
// joins the change flags of all its groups, so a test can ask whether something was reported at
// any point along the way.
unsigned Feed(CRdsDecoder& decoder, std::initializer_list<Group> groups) {
  unsigned all = 0;
  for (const Group& g : groups) {
    unsigned changes = 0;
    decoder.Decode(g.data(), changes);
    all |= changes;
  }
  return all;
}

// Brings the expected text to the length the decoder returns. A radio text without a carriage
// return fills 64 characters, and leading spaces the decoder drops shorten it, so callers pass 64
// less their number.
std::wstring Pad(std::wstring text, std::size_t length = 64) {
  text.resize(length, L' ');
  return text;
}

TEST(RdsDecoderTest, TheNameFormsOnlyFromFourSegmentsInOrder) {
  struct Case {
    std::vector<int> segments;
    const wchar_t* ps;
  };
  const char* pairs[] = {"AB", "CD", "EF", "GH"};
  // A segment out of turn discards the name so far and is not itself taken as a start. In 0, 1, 2,
  // 0, 1, 2, 3 the second 0 only resets, so the following 1 has nothing to continue; with one more
  // 0 the name forms. A leading 3 does no harm, because the decoder is still waiting for 0.
  for (const Case& c : {Case{{0, 1, 2, 3}, L"ABCDEFGH"}, Case{{0, 1, 3, 2, 3}, L""}, Case{{1, 2, 3}, L""},
                        Case{{0, 1, 2, 0, 1, 2, 3}, L""}, Case{{0, 1, 2, 0, 0, 1, 2, 3}, L"ABCDEFGH"},
                        Case{{3, 0, 1, 2, 3}, L"ABCDEFGH"}, Case{{0, 0, 1, 2, 3}, L""}}) {
    CRdsDecoder decoder;
    unsigned all = 0;
    for (int s : c.segments) all |= Feed(decoder, {Ps(s, pairs[s])});
    EXPECT_EQ(decoder.Ps(), c.ps) << ::testing::PrintToString(c.segments);
    // The completion flag must appear exactly in the cases that yield a name.
    EXPECT_EQ((all & CRdsDecoder::kPsComplete) != 0, *c.ps != 0);
  }
}

TEST(RdsDecoderTest, TheNameStopsAtAZeroByteAndIsReadInTheSystemCodePage) {
  ::setenv("VEMO_ACP", "1252", 1);
  CRdsDecoder decoder;
  // The last pair needs its length spelled out, since a view made from the plain literal would end
  // before the zero byte.
  Feed(decoder, {Ps(0, "Ca"), Ps(1, "f\xE9"), Ps(2, " F"), Ps(3, std::string_view("M\0", 2))});
  ::unsetenv("VEMO_ACP");
  EXPECT_EQ(decoder.Ps(), L"Caf\u00E9 FM");
}

TEST(RdsDecoderTest, TheHeaderGivesPiTypeFlagsAndTheProgrammeTypeName) {
  CRdsDecoder decoder;
  unsigned changes = 0;
  const Group g = Blocks(0x1234, BlockB(4, true, 5, 0), 0, 0);
  EXPECT_EQ(decoder.Decode(g.data(), changes), 4);
  EXPECT_EQ(decoder.Pi(), 0x1234);
  EXPECT_TRUE(decoder.VersionB());
  EXPECT_TRUE(decoder.Tp());
  EXPECT_EQ(decoder.Pty(), 5);
  EXPECT_EQ(decoder.PtyText(), L"Educatioin");
  EXPECT_NE(changes & CRdsDecoder::kShownChanged, 0u);
  EXPECT_EQ(CRdsDecoder::PtyName(31), L"Alarm-Alarm!");
  EXPECT_EQ(CRdsDecoder::PtyName(16), L"Weather & Metr");
  // 0B also carries a PS segment and the flags of group 0.
  decoder.Decode(Blocks(0x1234, BlockB(0, true, 1, 0x10 | 0x08 | 0x04 | 2), 0x1234, 0x4142).data(), changes);
  // The five low bits of block B were set to 0x10, 0x08, 0x04 and 2. They come back as TA,
  // music/speech, the DI bit and the segment address in the lowest two bits.
  EXPECT_TRUE(decoder.Ta());
  EXPECT_TRUE(decoder.MusicSpeech());
  EXPECT_TRUE(decoder.DiBit());
  EXPECT_EQ(decoder.SegmentAddress(), 2);
}

TEST(RdsDecoderTest, RadioTextPlacesSegmentsBlanksOnANewFlagAndDropsLeadingSpaces) {
  CRdsDecoder decoder;
  Feed(decoder, {Rt2A(0, 0, "Hell"), Rt2A(1, 0, "o Wo"), Rt2A(2, 0, "rld!")});
  EXPECT_EQ(decoder.Rt(), Pad(L"Hello World!"));
  // Segment 3 covers positions 12 to 15. The changed flag blanks the buffer, so twelve leading
  // spaces are dropped and 52 characters remain.
  Feed(decoder, {Rt2A(3, 1, "ABCD")});
  EXPECT_EQ(decoder.Rt(), Pad(L"ABCD", 64 - 12)) << "the old text is blanked first; leading spaces go";
  // The flag is the same as before, so this segment joins the text already there instead of
  // blanking it.
  Feed(decoder, {Rt2A(0, 1, "1234")});
  EXPECT_EQ(decoder.Rt(), Pad(L"1234        ABCD")) << "a gap reads as spaces";

  CRdsDecoder b;
  Feed(b, {Rt2B(15, 0, "XY")});
  EXPECT_EQ(b.Rt(), Pad(L"XY", 34)) << "2B segment 15 fills positions 30 and 31";
  Feed(b, {Rt2B(0, 0, "ab")});
  EXPECT_EQ(b.Rt(), Pad(L"ab                            XY"));
}

TEST(RdsDecoderTest, RepeatedGroupsChangeNothingShown) {
  CRdsDecoder decoder;
  Feed(decoder, {Ps(0, "AB"), Ps(1, "CD"), Ps(2, "EF"), Ps(3, "GH"), Rt2A(0, 0, "Text")});
  unsigned again = Feed(decoder, {Ps(0, "AB"), Ps(1, "CD"), Ps(2, "EF"), Ps(3, "GH"), Rt2A(0, 0, "Text")});
  EXPECT_EQ(again & CRdsDecoder::kShownChanged, 0u);
  // Completion is reported for every full round of segments, even when the name is the same, so it
  // cannot serve as a sign of change.
  EXPECT_NE(again & CRdsDecoder::kPsComplete, 0u);
}

TEST(RdsDecoderTest, AlternativeFrequencies) {
  CRdsDecoder decoder;
  // 229 announces 229 - 224 = 5 entries, and the 10 beside it is not listed. 250 is a marker that
  // flags the entry after it, here 40. 205, 224, 251 and 0 add no entry, and neither does the 7
  // that follows the 0.
  Feed(decoder, {Ps(0, "AB", 10, 229, 10), Ps(1, "CD", 10, 20, 30), Ps(2, "EF", 10, 250, 40), Ps(3, "GH", 10, 205, 50),
                 Ps(0, "AB", 10, 205, 224), Ps(1, "CD", 10, 0, 7), Ps(2, "EF", 10, 60, 251)});
  EXPECT_EQ(decoder.AfAnnounced(), 5);
  ASSERT_EQ(decoder.AfCount(), 5);
  const std::uint8_t codes[] = {20, 30, 40, 50, 60};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(decoder.AfEntry(i), codes[i]) << i;
    EXPECT_EQ(decoder.AfAfterMarker(i), i == 2) << i;
  }
  // More than 50 entries without a count code: the list stays full and in bounds.
  for (int i = 0; i < 40; ++i) Feed(decoder, {Ps(0, "AB", 10, 100, 101)});
  EXPECT_EQ(decoder.AfCount(), CRdsDecoder::kAfEntries);
  // Eighty codes are offered and repeats are not filtered out. After the five entries above, 100
  // falls on the odd indexes, so 49 holds 100; a full list that overwrote its last entry would end
  // with 101.
  EXPECT_EQ(decoder.AfEntry(49), 100);
  Feed(decoder, {Ps(0, "AB", 10, 225 + 4, 0)});
  EXPECT_EQ(decoder.AfCount(), 0) << "a count code starts a new list";
  EXPECT_EQ(decoder.AfAnnounced(), 5);
}

TEST(RdsDecoderTest, OtherNetworksTakeVariantsInOrderOnly) {
  CRdsDecoder decoder;
  // Variant 2 arrives before variant 1 and its "XX" is ignored, but the name begun with variant 0
  // is kept and carries on. This differs from the station's own name, where a segment out of turn
  // starts everything over.
  Feed(decoder, {Eon(0, 0x4F54), Eon(2, 0x5858), Eon(1, 0x4845), Eon(2, 0x5220), Eon(3, 0x4E45, true)});
  const auto& ps = decoder.EonPs();
  EXPECT_EQ(std::string(ps.begin(), ps.end()), "OTHER NE");
  EXPECT_TRUE(decoder.EonTp());
  Feed(decoder, {Eon(4, 0x0102), Eon(5, 0x0304), Eon(6, 0x0506)});
  EXPECT_EQ(decoder.EonFrequencies()[0][0], 0) << "three pairs are not yet a list";
  // Variants 4 to 7 carry two bytes each, and the list is handed over only when the fourth pair is
  // in.
  Feed(decoder, {Eon(7, 0x0708)});
  EXPECT_EQ(decoder.EonFrequencies()[3][1], 8);
  EXPECT_EQ(decoder.EonFrequencies()[0][1], 2);
  Feed(decoder, {Eon(13, 0x0001)});
  EXPECT_TRUE(decoder.EonTa());
  // Variant 13 clears the flag through its lowest bit; variant 9 must not set it again although
  // all its bits are set.
  Feed(decoder, {Eon(13, 0x0000), Eon(9, 0xFFFF)});
  EXPECT_FALSE(decoder.EonTa());
}

TEST(RdsDecoderTest, ClearEmptiesEverything) {
  CRdsDecoder decoder;
  Feed(decoder, {Ps(0, "AB", 3, 229, 10), Ps(1, "CD"), Ps(2, "EF"), Ps(3, "GH"), Rt2A(0, 0, "Text")});
  decoder.Clear();
  EXPECT_EQ(decoder.Ps(), L"");
  EXPECT_EQ(decoder.Rt(), L"");
  EXPECT_EQ(decoder.Pty(), 0);
  EXPECT_EQ(decoder.AfCount(), 0);
  // Segment 1 covers positions 4 to 7, so the four blanks before it are dropped and 60 characters
  // remain.
  Feed(decoder, {Rt2A(1, 0, "Text")});
  EXPECT_EQ(decoder.Rt(), Pad(L"Text", 60)) << "the cleared buffer holds spaces";
}

// The tuner applies the decoded texts to its current preset.
struct TunerWithPreset {
  FakeRadioHost host;
  CRadioTuner tuner{host};
  vemo::test::TempFile file{"radio_rds", ".ini"};
  TunerWithPreset() {
    // Saves go to a temporary file, whose existence tells the tests whether the tuner has written
    // anything.
    tuner.SetFilePath(vemo::Utf8ToWide(file.String()));
    Store(tuner, BAND_FM1, 2, 9000, L"My Station");
    tuner.Bank(BAND_FM1)[2].userNamed = 1;
    tuner.SetBankIndex(2);
  }
  // Goes through the tuner rather than a bare decoder, so the decoded texts are also applied to
  // the current preset.
  void Feed(std::initializer_list<Group> groups) {
    for (const Group& g : groups) tuner.DecodeRdsGroup(g.data());
  }
};

TEST(RdsTunerTest, AStationNameRenamesAValidPresetAndIsSavedOnlyWhenItChanged) {
  TunerWithPreset t;
  t.Feed({Ps(0, "RA"), Ps(1, "DI"), Ps(2, "O "), Ps(3, "1 ")});
  EXPECT_EQ(t.tuner.CurrentPreset()->name, L"RADIO 1 ") << "even a name the user gave";
  EXPECT_EQ(t.tuner.ShownName(), L"RADIO 1 ");
  ASSERT_TRUE(std::filesystem::exists(t.file.Path())) << "saved at once";
  // Removing the file makes a second write visible, as it would create the file again.
  std::filesystem::remove(t.file.Path());
  t.Feed({Ps(0, "RA"), Ps(1, "DI"), Ps(2, "O "), Ps(3, "1 ")});
  EXPECT_FALSE(std::filesystem::exists(t.file.Path())) << "the same name again is not written";
}

TEST(RdsTunerTest, TypeNameAndTextGoToTheCurrentPresetEvenWhenItIsEmpty) {
  TunerWithPreset t;
  t.tuner.SetBankIndex(4);  // an empty slot
  // The text group carries type 1 and the name groups the default 10, so the type shown changes on
  // the way.
  t.Feed({Rt2A(0, 0, "News", 1), Ps(0, "XX"), Ps(1, "XX"), Ps(2, "XX"), Ps(3, "XX")});
  const RADIO_PRESET& empty = t.tuner.Bank(BAND_FM1)[4];
  EXPECT_EQ(empty.ptyName, L"Pop Music") << "the last group's type (10) wins";
  EXPECT_EQ(empty.radioText, Pad(L"News"));
  EXPECT_EQ(empty.name, L"") << "only a valid preset is renamed";
  EXPECT_FALSE(std::filesystem::exists(t.file.Path()));
  // Without a current preset the live texts are shown.
  t.tuner.SetBankIndex(-1);
  EXPECT_EQ(t.tuner.ShownName(), L"XXXXXXXX");
  EXPECT_EQ(t.tuner.ShownPtyName(), L"Pop Music");
  EXPECT_EQ(t.tuner.ShownRadioText(), Pad(L"News"));
}

}  // namespace
}  // namespace radio_test
