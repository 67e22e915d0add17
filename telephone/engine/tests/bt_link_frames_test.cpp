// The link without a port: cutting the byte stream into frames, the paired table and paired.dat, and the
// effects of every event frame of both module kinds.
#include <telephone/bt_link.h>
#include <telephone/bt_module_a.h>
#include <telephone/bt_module_b.h>

#include <support/scoped_session.h>

#include "support/fake_phone_host.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

// host_ is declared before link_ because the link is built on a reference to it and has to be
// destroyed first.
class LinkTest : public vemo::test::SessionTest {
 protected:
  FakePhoneHost host_{session_.Root() / "profile"};
  CBtLink link_{host_};

  // Extracts after each read and not once at the end, so a frame split between two reads has to
  // survive inside the link. A frame comes back as code, length and data, without its 0xFF
  // terminator.
  std::vector<Bytes> Cut(std::initializer_list<Bytes> reads) {
    std::vector<Bytes> frames;
    for (const auto& r : reads) {
      link_.AppendToRing(r);
      for (const auto& f : link_.ExtractFrames()) {
        Bytes b{f.code, f.length};
        b.insert(b.end(), f.data.begin(), f.data.begin() + f.length);
        frames.push_back(b);
      }
    }
    return frames;
  }

  // The length field is one byte, so data may hold at most 255 bytes.
  static BT_FRAME Frame(std::uint8_t code, const Bytes& data) {
    BT_FRAME f;
    f.code = code;
    f.length = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), f.data.begin());
    return f;
  }

  // Builds the payload of a kind 300 status frame: status byte, address, a zero, then the name
  // padded or cut to 20 bytes. With a 12-character address that makes 1 + 12 + 1 + 20 = 34 bytes.
  static Bytes Status(std::uint8_t status, const std::string& address, const std::string& name) {
    Bytes d{status};
    d.insert(d.end(), address.begin(), address.end());
    d.push_back(0);
    std::string padded = name;
    padded.resize(20, '\0');
    d.insert(d.end(), padded.begin(), padded.end());
    return d;
  }

  BT_DEVICE Device(const std::string& address, const std::wstring& name) {
    BT_DEVICE d;
    std::copy(address.begin(), address.end(), d.address.begin());
    d.name = name;
    d.linkState = 0;
    return d;
  }
};

// On the wire a frame is code, length, data and 0xFF, so 05 03 31 32 33 FF carries three data
// bytes. All cases run through the same link_, so each also shows that the one before left nothing
// behind to spoil it.
TEST_F(LinkTest, FramesAreCutAtTheirTerminators) {
  // Split after 31: one frame once the terminator has come.
  EXPECT_EQ(Cut({{0x05, 0x03, 0x31}, {0x32, 0x33, 0xFF}}), (std::vector<Bytes>{{0x05, 0x03, 0x31, 0x32, 0x33}}));
  // A wrong length drops everything up to its terminator; the next frame stands.
  EXPECT_EQ(Cut({{0x05, 0x05, 0x31, 0xFF, 0x04, 0x01, 0x01, 0xFF}}), (std::vector<Bytes>{{0x04, 0x01, 0x01}}));
  // 0xFF inside the data cuts the frame: both parts go.
  EXPECT_EQ(Cut({{0x05, 0x02, 0xFF, 0x31, 0xFF, 0x04, 0x00, 0xFF}}), (std::vector<Bytes>{{0x04, 0x00}}));
  // Garbage before a frame is consumed with the frame's terminator... and so is the frame.
  EXPECT_EQ(Cut({{0x00, 0x17, 0x04, 0x00, 0xFF, 0x04, 0x00, 0xFF}}), (std::vector<Bytes>{{0x04, 0x00}}));
}

// With a module set, ExtractFrames also filters by code: 01 00 FF is well formed but is dropped
// for CBtModuleA, while 21 01 01 FF behind it passes.
TEST_F(LinkTest, OnlyCodesTheModuleAcceptsPass) {
  link_.SetModuleForTest(std::make_unique<CBtModuleA>(link_));
  EXPECT_EQ(Cut({{0x01, 0x00, 0xFF, 0x21, 0x01, 0x01, 0xFF}}), (std::vector<Bytes>{{0x21, 0x01, 0x01}}));
}

TEST_F(LinkTest, RingWrapsAndSurvivesFloods) {
  // 3000 frames of 4 bytes push 12000 bytes through the ring, and each frame must come out of the
  // very read that brought it.
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(Cut({{0x04, 0x01, 0x01, 0xFF}}).size(), 1u);
  // The flood has no terminator, so it can never become a frame. The 0xFF that opens the next read
  // closes the garbage, and the frame after it must come out alone.
  Bytes flood(10000, 0x31);
  EXPECT_TRUE(Cut({flood}).empty());
  EXPECT_EQ(Cut({{0xFF, 0x04, 0x00, 0xFF}}).size(), 1u);
}

TEST_F(LinkTest, PairedTableRules) {
  EXPECT_EQ(link_.AddPairedDevice(Device("000000000000", L"x")), 0);  // "0" characters are an address
  EXPECT_EQ(link_.AddPairedDevice(BT_DEVICE{}), -1);
  EXPECT_EQ(link_.AddPairedDevice(Device("AAAAAAAAAAAA", L"")), -1);
  // The first check filled slot 0, so the table is emptied to make the indices below start at 0.
  link_.ClearPairedList();
  for (int i = 0; i < 16; ++i) {
    char address[13];
    // Twelve digits fill an address exactly. Slot i gets the number i + 1, which is why
    // "000000000004" is found in slot 3 below.
    std::snprintf(address, sizeof address, "%012d", i + 1);
    ASSERT_EQ(link_.AddPairedDevice(Device(address, L"P" + std::to_wstring(i))), i);
  }
  // The 17th replaces slot 15; the same address again updates its slot without moving.
  EXPECT_EQ(link_.AddPairedDevice(Device("999999999999", L"New")), 15);
  EXPECT_EQ(link_.GetPairedDevice(15)->name, L"New");
  EXPECT_EQ(link_.AddPairedDevice(Device("000000000004", L"Renamed")), 3);
  EXPECT_EQ(link_.GetPairedDevice(3)->name, L"Renamed");
  // Removing slot 3 while 5 is connected makes 4 the connected slot.
  link_.SetConnectedIndex(5);
  // The last index names the very slot that is removed, so it must become -1, whereas the
  // connected index only moves down with its record.
  link_.SetLastIndex(3);
  EXPECT_EQ(link_.RemovePairedDevice(3), 1);
  EXPECT_EQ(link_.GetConnectedIndex(), 4);
  EXPECT_EQ(link_.GetLastIndex(), -1);
  EXPECT_EQ(link_.CountPairedDevices(), 15);
  // Slots run from 0 to 15, so 16 is the first index that must be refused.
  EXPECT_EQ(link_.RemovePairedDevice(16), 0);
  EXPECT_FALSE(link_.GetPairedDevice(16).has_value());
}

TEST_F(LinkTest, PairedFileGoldenBytesAndReadBack) {
  BT_DEVICE d = Device("00112233AABB", L"Ph");
  // Saved as connected on purpose: the record must still end in four zero bytes and load with link
  // state 0.
  d.linkState = 1;
  ASSERT_EQ(link_.AddPairedDevice(d), 0);
  link_.SetLastIndex(0);
  link_.SavePairedList();
  std::ifstream in(host_.ProfileFile(L"paired.dat"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The name is stored as the bytes FF FE FF, a character count of 2 and two bytes per character,
  // low byte first. The explicit length 8 is needed because the literal contains zero bytes, where
  // a plain conversion would stop.
  const std::string slot0 =
      std::string("\xFF\xFE\xFF\x02P\0h\0", 8) + "00112233AABB" + std::string(12, '\0') + std::string(4, '\0');
  const std::string empty =
      std::string("\xFF\xFE\xFF\x00", 4) + std::string(24, '\0') + std::string("\xFF\xFF\xFF\xFF", 4);
  // The used record has 8 + 12 + 12 + 4 = 36 bytes and an empty one 4 + 24 + 4 = 32. With the
  // closing four bytes the file is 36 + 15 * 32 + 4 = 520 bytes long.
  std::string expected = slot0;
  for (int i = 1; i < 16; ++i) expected += empty;
  expected += std::string(4, '\0');
  EXPECT_EQ(bytes, expected);

  // A second link on the same host has to get its values from the file, as it shares no memory
  // with link_.
  CBtLink other(host_);
  other.LoadPairedList();
  const auto back = other.GetPairedDevice(0);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->name, L"Ph");
  EXPECT_EQ(back->linkState, 0);  // loaded records are known, not connected
  EXPECT_EQ(other.GetLastIndex(), 0);
  EXPECT_EQ(other.GetConnectedIndex(), -1);
}

// ---- Kind 300 event frames.

struct EventCase {
  const char* name;
  std::uint8_t code;
  Bytes data;
  // Event codes in the order they must be posted; an empty list means the frame must post nothing.
  std::vector<int> events;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EventCase. Without it a failing case is printed as raw bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class ModuleBEvents : public LinkTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ModuleBEvents, PostsItsEvents) {
  const auto& c = GetParam();
  link_.SetModuleForTest(std::make_unique<CBtModuleB>(link_));
  // The frame goes straight to the module, past the ring and the filter on accepted codes, so the
  // rows test the module's reaction alone.
  link_.GetModule()->OnFrame(Frame(c.code, c.data));
  EXPECT_EQ(host_.EventCodes(), c.events);
}

// Each row runs on a fresh fixture, with no phone connected and an empty table, so no row can rely
// on an earlier one. The row "incoming" says that frame 0x12 with data byte 1 posts event 17 and
// nothing else.
const EventCase kModuleBEvents[] = {
    {"call_over", 0x04, {0}, {0}},
    {"call_active", 0x04, {2}, {5}},
    {"call_status_without_data", 0x04, {}, {}},
    {"number", 0x05, {'1', '2', '3'}, {3}},
    {"incoming", 0x12, {1}, {17}},
    {"on_handset", 0x12, {2}, {8}},
    {"ringing", 0x12, {3}, {12}},
    {"released", 0x12, {0}, {16}},
    {"setup_other", 0x12, {9}, {}},
    {"music_playing", 0x1D, {4, 1}, {24}},
    {"music_stopped", 0x1D, {4, 0}, {25}},
    {"music_short", 0x1D, {4}, {}},
    {"audio_on", 0x1F, {1}, {13}},
    {"audio_off", 0x1F, {0}, {14}},
    {"version_only_stored", 0x01, {2, 4}, {}},
    {"empty_name_ignored", 0x02, {1, '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', 0}, {}},
    {"short_status_ignored", 0x02, {1, '1'}, {}},
};

// The row names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ModuleBEvents, ::testing::ValuesIn(kModuleBEvents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, KindBStatusFramesKeepTheTable) {
  // The link takes ownership in the next line; the raw pointer is kept to call CBtModuleB directly
  // and is good while the link holds this module.
  auto* module = new CBtModuleB(link_);
  link_.SetModuleForTest(std::unique_ptr<CBtModule>(module));
  // The name bytes C3 A9 are one UTF-8 character and must reach the table as U+00E9, not as two
  // characters.
  module->OnFrame(Frame(0x02, Status(1, "00112233AABB", "Ph\xC3\xA9")));
  EXPECT_EQ(host_.Events(), (std::vector<PostedEvent>{{6, 0}}));
  EXPECT_EQ(link_.GetPairedDevice(0)->name, L"Ph\u00E9");
  EXPECT_EQ(link_.GetPairedDevice(0)->linkState, 1);
  EXPECT_EQ(link_.GetConnectedIndex(), 0);
  EXPECT_EQ(link_.GetLastIndex(), 0);
  // The test never saves the table itself, so the file shows that the status frame did.
  EXPECT_TRUE(std::filesystem::exists(host_.ProfileFile(L"paired.dat")));
  module->OnFrame(Frame(0x0B, Status(3, "00112233AABB", "Ph")));
  EXPECT_EQ(host_.EventCodes(), (std::vector<int>{6, 15}));
  EXPECT_EQ(link_.GetPairedDevice(0)->linkState, 2);
  // Lost again while nothing is connected: no event.
  module->OnFrame(Frame(0x0B, Status(3, "00112233AABB", "Ph")));
  EXPECT_EQ(host_.EventCodes(), (std::vector<int>{6, 15}));
  // Status 2 starts a connection attempt without an event. Status 0 then ends it, and event 7 is
  // the single addition to the list.
  module->OnFrame(Frame(0x02, Status(2, "00112233AABB", "Ph")));
  EXPECT_TRUE(module->IsConnecting());
  module->OnFrame(Frame(0x02, Status(0, "00112233AABB", "Ph")));
  EXPECT_EQ(host_.EventCodes(), (std::vector<int>{6, 15, 7}));
  EXPECT_FALSE(module->IsConnecting());
}

TEST_F(LinkTest, KindBCallNumberText) {
  link_.SetModuleForTest(std::make_unique<CBtModuleB>(link_));
  CBtModule* module = link_.GetModule();
  module->OnFrame(Frame(0x05, {'1', '2', '3'}));
  EXPECT_EQ(link_.GetCallNumberText(), L"123");
  // The event carries a value in data that TakeEventText exchanges for the text; taking it removes
  // it, so a second call gets an empty string.
  EXPECT_EQ(link_.TakeEventText(host_.Events().back().data), L"123");
  EXPECT_EQ(link_.TakeEventText(host_.Events().back().data), L"");  // taken once
  module->OnFrame(Frame(0x0A, {'4', '5'}));
  EXPECT_EQ(link_.GetCallNumberText(), L"123");  // a short first part ends the text
  // Twenty characters count as a full first part, so the 0x0A frame now continues it and the text
  // grows to 22 characters.
  Bytes twenty(20, '9');
  module->OnFrame(Frame(0x05, twenty));
  module->OnFrame(Frame(0x0A, {'4', '5'}));
  EXPECT_EQ(link_.GetCallNumberText(), std::wstring(20, L'9') + L"45");
  // Data byte 0 in frame 0x12 reports the call as released, which also clears the number.
  module->OnFrame(Frame(0x12, {0}));
  EXPECT_EQ(link_.GetCallNumberText(), L"");
  // Sixty digits are cut to 40, the longest text this frame may leave.
  module->OnFrame(Frame(0x0E, Bytes(60, '7')));
  EXPECT_EQ(link_.GetCallNumberText(), std::wstring(40, L'7'));
}

TEST_F(LinkTest, KindBPairedListEntries) {
  link_.SetModuleForTest(std::make_unique<CBtModuleB>(link_));
  CBtModule* module = link_.GetModule();
  // Of the four entries this one alone is stored. Entries with twelve '0' characters and no name
  // add nothing, nor does the one whose first byte is 17, and all four frames together post a
  // single event 18.
  module->OnFrame(Frame(0x22, Status(0, "00112233AABB", "One")));
  module->OnFrame(Frame(0x22, Status(1, "000000000000", "")));
  module->OnFrame(Frame(0x22, Status(17, "00112233CCDD", "Far")));
  module->OnFrame(Frame(0x22, Status(7, "000000000000", "")));
  EXPECT_EQ(link_.CountPairedDevices(), 1);
  EXPECT_EQ(host_.EventCodes(), (std::vector<int>{18}));
}

TEST_F(LinkTest, VCardBufferOverflowDropsTheBlockAndAsksTheWindowToSaySo) {
  link_.SetModuleForTest(std::make_unique<CBtModuleB>(link_));
  CBtModule* module = link_.GetModule();
  module->OnFrame(Frame(0x18, Bytes(10, 'x')));  // before a start frame there is no buffer: dropped
  EXPECT_FALSE(link_.HasVCardBuffer());
  // This start frame creates the buffer that the 0x18 blocks are appended to.
  module->OnFrame(Frame(0x17, {0, 1}));
  const Bytes block(255, 'x');
  // The division rounds down, so two more blocks are sure to exceed the size, whatever remainder
  // it leaves.
  for (std::size_t i = 0; i < CBtLink::kVCardBufferSize / 255 + 2; ++i) module->OnFrame(Frame(0x18, block));
  EXPECT_LT(link_.VCardText()->size(), CBtLink::kVCardBufferSize);
  ASSERT_FALSE(host_.MessageBoxes().empty());
  EXPECT_EQ(host_.MessageBoxes().front(), L"vCard buffer out of size!");
}

TEST_F(LinkTest, KindBReconnectWithoutPhonesFails) {
  link_.SetModuleForTest(std::make_unique<CBtModuleB>(link_));
  // Called twice to show that a failed attempt leaves nothing behind that changes the next result.
  EXPECT_EQ(link_.GetModule()->Reconnect(), 0);
  EXPECT_EQ(link_.GetModule()->Reconnect(), 0);
}

// ---- Kind 200 event frames.

class ModuleAEvents : public LinkTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(ModuleAEvents, PostsItsEvents) {
  const auto& c = GetParam();
  link_.SetModuleForTest(std::make_unique<CBtModuleA>(link_));
  link_.GetModule()->OnFrame(Frame(c.code, c.data));
  EXPECT_EQ(host_.EventCodes(), c.events);
}

// Both kinds end in the same event codes although their frames differ: a released call is 0x20
// with 0 here and 0x12 with 0 for the other kind, and both post 16.
const EventCase kModuleAEvents[] = {
    {"pairing", 0x08, {1}, {9}},    {"pairing_other", 0x08, {0}, {}},   {"name_while_unconnected", 0x0A, {'P'}, {}},
    {"audio_on", 0x0B, {1}, {13}},  {"audio_off", 0x0B, {0}, {14}},     {"setup_1_nothing", 0x20, {1}, {}},
    {"on_handset", 0x20, {2}, {8}}, {"ringing", 0x20, {3}, {12}},       {"released", 0x20, {0}, {16}},
    {"active", 0x21, {1}, {5}},     {"over", 0x21, {0}, {0}},           {"number", 0x23, {'5'}, {3}},
    {"hung_up", 0x27, {}, {0}},     {"empty_push_block", 0x57, {}, {}}, {"status_without_address", 0x09, {1}, {}},
};

INSTANTIATE_TEST_SUITE_P(Table, ModuleAEvents, ::testing::ValuesIn(kModuleAEvents),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, KindAStatusFrameReachesTheTable) {
  link_.SetModuleForTest(std::make_unique<CBtModuleA>(link_));
  CBtModule* module = link_.GetModule();
  // This kind's status frame is shorter: the status byte and 12 address characters, with no zero
  // and no name.
  Bytes status{1};
  const std::string address = "A0B1C2D3E4F5";
  status.insert(status.end(), address.begin(), address.end());
  module->OnFrame(Frame(0x09, status));
  EXPECT_EQ(host_.Events(), (std::vector<PostedEvent>{{6, 0}}));
  // No name has come yet, so the address split by colons stands in for it until the 0x0A frame
  // brings the real one.
  EXPECT_EQ(link_.GetPairedDevice(0)->name, L"A0:B1:C2:D3:E4:F5");
  EXPECT_EQ(link_.GetConnectedIndex(), 0);
  module->OnFrame(Frame(0x0A, {'M', 'y', ' ', 'P'}));
  EXPECT_EQ(link_.GetPairedDevice(0)->name, L"My P");
  // Status 2 means the connection is lost, which the other kind reports as 3. The record stays in
  // the table and just the connected index goes back to -1.
  status[0] = 2;
  module->OnFrame(Frame(0x09, status));
  EXPECT_EQ(host_.EventCodes(), (std::vector<int>{6, 10, 15}));
  EXPECT_EQ(link_.GetPairedDevice(0)->linkState, 2);
  EXPECT_EQ(link_.GetConnectedIndex(), -1);
  // With nothing connected any more, status 0 posts event 7 and must not remove the record.
  status[0] = 0;
  module->OnFrame(Frame(0x09, status));
  EXPECT_EQ(host_.EventCodes(), (std::vector<int>{6, 10, 15, 7}));
  EXPECT_EQ(link_.CountPairedDevices(), 1);
}

}  // namespace
