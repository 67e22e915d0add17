// Saving Config.ini from several processes, and being killed while saving.
#include "core_fixture.h"

#include "configfile.h"

#include <ipc/process.h>
#include <ipc/sync.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace vemo::core::test {
namespace {

using namespace std::chrono_literals;

class SavingTest : public CoreSessionTest {
 protected:
  void SetUp() override {
    session_.WriteFile("Vemo/Config.ini", "");
    // Loading also names the file that later saves go to, including those of a test program
    // started with "-" as its config.
    ASSERT_EQ(CVemoCore::LoadParams(L"\\Vemo\\Config.ini"), 1);
  }
  // Reads the bytes on the host's disk, not Core's shared table, so a test sees what a save really
  // left behind.
  std::string Saved() const {
    std::ifstream file(session_.HostPath("Vemo/Config.ini"), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
};

TEST_F(SavingTest, AKilledSaveLeavesTheOldOrTheNewFile) {
  // A file of some size, so that a write takes a while.
  const std::wstring text(100, L'v');
  for (int i = 0; i < 60; ++i) {
    const std::wstring name = L"text" + std::to_wstring(i);
    // 202 bytes are the 100 characters and the terminator, at two bytes each.
    ASSERT_EQ(CVemoCore::SetParam(name.c_str(), PARAM_STRING, text.c_str(), 202), 1);
  }
  // Puts a complete file of 60 entries in place, so that even a saver killed before its first save
  // leaves an old file to find.
  ASSERT_EQ(CVemoCore::SaveParams(), 1);

  std::mt19937 random(12345);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    // With a count of 1 the saver sets the same name, "counter0", every time, only with a growing
    // value. The file therefore has 60 entries before its first save and 61 after it, in whichever
    // round that comes.
    HANDLE saver = StartTestApp(L"save - counter 1 --forever");
    ASSERT_NE(saver, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(20 + random() % 200));
    TerminateProcess(saver, 9);
    // The saver must be gone before the file is read, or it could still be changing it.
    WaitAndClose(saver);

    const std::string saved = Saved();
    PARAM_INFO table[PARAM_SLOT_COUNT]{};
    const int entries = ParseConfigText(saved, ParamTable(table));
    EXPECT_TRUE(entries == 60 || entries == 61) << entries;
    // Parsing might skip a torn line unnoticed; writing the table out again and comparing bytes
    // would show it.
    EXPECT_EQ(FormatConfigText(table), saved) << "every byte belongs to a complete entry";
  }
}

TEST_F(SavingTest, TwoProcessesSavingAtOnceLoseNothing) {
  // The names exist before the savers start: each then only changes its own slots.
  for (const wchar_t* prefix : {L"first", L"second"}) {
    for (int i = 0; i < 25; ++i) {
      const std::wstring name = prefix + std::to_wstring(i);
      // -1 is a value no saver writes, so an update lost on the way to the file stands out from
      // the expected 0 to 24.
      const int unset = -1;
      ASSERT_EQ(CVemoCore::SetParam(name.c_str(), PARAM_INT, &unset, 4), 1);
    }
  }
  HANDLE first = StartTestApp(L"save - first 25");
  HANDLE second = StartTestApp(L"save - second 25");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Exit code 0 also means that none of this saver's 25 saves failed, as it stops with 1 at the
  // first that does.
  EXPECT_EQ(WaitAndClose(first, 60s), 0u);
  EXPECT_EQ(WaitAndClose(second, 60s), 0u);

  PARAM_INFO table[PARAM_SLOT_COUNT]{};
  EXPECT_EQ(ParseConfigText(Saved(), ParamTable(table)), 50);
  for (const char* prefix : {"first", "second"}) {
    for (int i = 0; i < 25; ++i) {
      const std::string name = prefix + std::to_string(i);
      const std::u16string name16(name.begin(), name.end());
      const int slot = FindParamSlot(table, name16);
      ASSERT_GE(slot, 0) << name;
      int value;
      std::memcpy(&value, table[slot].value, 4);
      EXPECT_EQ(value, i) << name;
    }
  }
}

}  // namespace
}  // namespace vemo::core::test
