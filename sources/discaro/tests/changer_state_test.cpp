// The changer's state from the MCU's status and disc-flag words, and the codes its buttons send.
#include "discaro/changer_state.h"

#include <core/core_cmd.h>

#include <gtest/gtest.h>

#include <vector>

namespace vemo::discaro {
namespace {

// Nothing is masked, so an oversized argument would spill into the next field: disc fits up to 15,
// track up to 255, minutes and seconds up to 63. Discs count from 1 here, but from 0 in
// CurrentDisc.
constexpr std::uint32_t Word(unsigned disc, unsigned track, unsigned minutes, unsigned seconds, unsigned modes = 0) {
  return disc << 28 | track << 20 | minutes << 14 | seconds << 8 | modes;
}

TEST(ChangerStateTest, StatusWordsGiveTheirRedrawMasks) {
  struct Step {
    const char* what;
    std::uint32_t word;
    UINT mask;
  };
  // One changer through a sequence of reports; each row's mask follows from the rows before it.
  const Step steps[] = {
      {"disc 2, track 16, 20:00", Word(2, 16, 20, 0), kRedrawDisc | kRedrawTrack | kRedrawTime},
      {"the same again", Word(2, 16, 20, 0), 0},
      {"a second later", Word(2, 16, 20, 1), kRedrawTime},
      {"a status code", 3, kRedrawStatusText},
      {"track 0", Word(2, 0, 20, 1), kRedrawTrack | kRedrawModeLine},
      {"from track 0 to 1", Word(2, 1, 20, 1), kRedrawTrack | kRedrawModeLine},
      {"mode 1 (bits 2..3)", Word(2, 1, 20, 1, 0x04), kRedrawModeLine},
      {"mode 4 (bits 0..1)", Word(2, 1, 20, 1, 0x05), kRedrawModeLine},
      {"disc 0 leaves the disc", Word(0, 1, 20, 1, 0x05), 0},
      {"disc 7 leaves the disc", Word(7, 1, 20, 1, 0x05), 0},
      {"disc 6", Word(6, 1, 20, 1, 0x05), kRedrawDisc},
      {"59:59", Word(6, 1, 59, 59, 0x05), kRedrawTime},
  };
  int slotRedraws = 0;
  // The send callback is left empty, as decoding sends no codes; the counter stands in for the
  // panel's slot redraw.
  CChangerState state({}, [&] { ++slotRedraws; });
  // The rows depend on their order. For instance, 0x05 gives only one change because mode 1 was
  // already set by the 0x04 before it.
  for (const Step& s : steps) EXPECT_EQ(state.DecodeStatus(s.word), s.mask) << s.what;
  EXPECT_EQ(state.CurrentDisc(), 5);
  EXPECT_EQ(state.Track(), 1);
  EXPECT_EQ(state.Minutes(), 59);
  EXPECT_EQ(state.Seconds(), 59);
  EXPECT_EQ(state.Mode(1), 1);
  EXPECT_EQ(state.Mode(4), 1);
  // The code from the fourth row survives the later full status words, which do not touch it.
  EXPECT_EQ(state.StatusCode(), 3);
  // Discs 2 and 6 became current in slots not marked present.
  EXPECT_EQ(slotRedraws, 2);
  EXPECT_EQ(state.GetDiscState(1), kSlotPresent);
  EXPECT_EQ(state.GetDiscState(5), kSlotPresent);
}

// The word 5 has zeros where disc, track and time would be, so decoding it as a full status would
// clear the track and minutes checked here.
TEST(ChangerStateTest, AStatusCodeKeepsDiscTrackAndTime) {
  CChangerState state;
  state.DecodeStatus(Word(3, 7, 1, 2));
  EXPECT_EQ(state.DecodeStatus(5), kRedrawStatusText);
  EXPECT_EQ(state.StatusCode(), 5);
  EXPECT_EQ(state.CurrentDisc(), 2);
  EXPECT_EQ(state.Track(), 7);
  EXPECT_EQ(state.Minutes(), 1);
}

TEST(ChangerStateTest, DiscFlagsMarkSlotsPresentOrBusy) {
  struct Case {
    std::uint32_t flags;
    std::array<int, 6> slots;
  };
  // In 0x2401, bit 0 makes slot 0 busy, while bits 10 and 13 (8 + 2 and 8 + 5) make slots 2 and 5
  // present.
  const Case cases[] = {
      {0x0000, {0, 0, 0, 0, 0, 0}}, {0x3F00, {1, 1, 1, 1, 1, 1}},
      {0x0303, {2, 2, 0, 0, 0, 0}},                                // busy wins over present
      {0x2401, {2, 0, 1, 0, 0, 1}}, {0xC0C0, {0, 0, 0, 0, 0, 0}},  // bits beyond the six slots
  };
  // One state serves all the cases, which also shows that each word replaces the slots left by the
  // one before.
  CChangerState state;
  for (const Case& c : cases) {
    EXPECT_EQ(state.SetDiscFlags(c.flags), 1);
    EXPECT_EQ(state.DiscFlags(), c.flags);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(state.GetDiscState(i), c.slots[static_cast<std::size_t>(i)]) << c.flags;
  }
  // Indexes just outside 0 to 5 read as empty instead of reaching past the array.
  EXPECT_EQ(state.GetDiscState(-1), 0);
  EXPECT_EQ(state.GetDiscState(6), 0);
}

// Records every code in order and compares the whole list at the end, so a surplus release fails
// the test as surely as a missing one.
TEST(ChangerStateTest, HoldButtonsSendTheirReleaseOnlyAfterAPress) {
  std::vector<DWORD> sent;
  CChangerState state([&](DWORD code) { sent.push_back(code); });
  state.KeyRelease();  // nothing held
  state.DiscUp();
  state.KeyRelease();  // DISC+ is no hold button
  state.RepeatPress();
  state.KeyRelease();
  // The second release in a row adds nothing, because the first has cleared the hold.
  state.KeyRelease();
  state.RandomPress();
  state.KeyRelease();
  state.FastForwardPress();
  state.KeyRelease();
  state.FastRewindPress();
  state.KeyRelease();
  state.ChangerOn();
  state.ChangerOff();
  state.DiscDown();
  state.TrackUp();
  state.TrackDown();
  // Fourteen codes are expected: four press and release pairs, and six single codes that no
  // release follows.
  EXPECT_EQ(sent, (std::vector<DWORD>{CORE_CMD_CHANGER_DISC_UP, CORE_CMD_CHANGER_REPEAT, CORE_CMD_KEY_RELEASE,
                                      CORE_CMD_CHANGER_RANDOM, CORE_CMD_KEY_RELEASE, CORE_CMD_CHANGER_FFWD,
                                      CORE_CMD_KEY_RELEASE, CORE_CMD_CHANGER_FREW, CORE_CMD_KEY_RELEASE,
                                      CORE_CMD_CHANGER_ON, CORE_CMD_CHANGER_OFF, CORE_CMD_CHANGER_DISC_DOWN,
                                      CORE_CMD_CHANGER_TRACK_UP, CORE_CMD_CHANGER_TRACK_DOWN}));
}

}  // namespace
}  // namespace vemo::discaro
