/*
 * Checks the trimming rule at its limit, the file name's format, and saving by way of real files.
 * The save tests run in a session whose virtual folders map to host folders, so creating or
 * leaving out a folder stands for a disk being present or absent. Names are predictable because
 * the time is passed in.
 */
#include <tracewin/trace_log.h>

#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace vemo::tracewin;

TEST(TraceLog, FullLogDropsItsOldestPartBeforeNewText) {
  EXPECT_EQ(CharsToDropBeforeAppend(0), 0u);
  EXPECT_EQ(CharsToDropBeforeAppend(16383), 0u);
  EXPECT_EQ(CharsToDropBeforeAppend(16384), 8192u);

  // 16384 characters are one over the limit, so exactly the half made of 'a' goes.
  std::wstring log(8192, L'a');
  log.append(8192, L'b');
  AppendTrace(log, L"new\r\n");
  EXPECT_EQ(log, std::wstring(8192, L'b') + L"new\r\n");

  // At exactly 16383 nothing is dropped, so the log may end up longer than the limit after an
  // append.
  std::wstring small(16383, L'x');
  AppendTrace(small, L"y");
  EXPECT_EQ(small.size(), 16384u);
}

// Month and day are not padded, but hour, minute and second take two digits.
TEST(TraceLog, SaveNameCarriesMonthDayAndTime) {
  SYSTEMTIME t{};
  t.wYear = 2011;
  t.wMonth = 4;
  t.wDay = 3;
  t.wHour = 9;
  t.wMinute = 5;
  t.wSecond = 7;
  EXPECT_EQ(TracewinFileName(t), L"Tracewin_4-3(090507).txt");
  t.wMonth = 12;
  t.wDay = 31;
  t.wHour = 23;
  EXPECT_EQ(TracewinFileName(t), L"Tracewin_12-31(230507).txt");
}

class TraceSaveTest : public vemo::test::SessionTest {
 protected:
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The third value is the day of the week, which the file name does not use; the day is the 3.
  SYSTEMTIME now_{2011, 4, 0, 3, 9, 5, 7, 0};
};

TEST_F(TraceSaveTest, SavesOnTheFirstDiskThereElseAtHome) {
  const struct {
    bool usb, card;
    const wchar_t* expected;
  } cases[] = {
      {true, true, L"\\USB Disk\\Tracewin_4-3(090507).txt"},
      {false, true, L"\\Storage Card\\Tracewin_4-3(090507).txt"},
      {false, false, L"\\Vemo\\Tracewin.txt"},
  };
  for (const auto& c : cases) {
    // Empties the root so that no disk folder from the case before decides this one.
    std::filesystem::remove_all(session_.Root());
    std::filesystem::create_directories(session_.HostPath("Vemo"));
    if (c.usb) std::filesystem::create_directories(session_.HostPath("USB Disk"));
    if (c.card) std::filesystem::create_directories(session_.HostPath("Storage Card"));
    EXPECT_EQ(SaveTraceLog(L"log", now_, L"\\Vemo"), std::wstring(c.expected));
  }
}

TEST_F(TraceSaveTest, WritesTheWholeLogAsUtf16LeWithoutMark) {
  std::filesystem::create_directories(session_.HostPath("USB Disk"));
  std::wstring log(20000, L'z');  // more than the 16,384 of a trimmed log: nothing is cut
  log += L"\u4E2D\r\n";
  ASSERT_TRUE(SaveTraceLog(log, now_, L"\\Vemo"));
  const std::string bytes = Read(session_.HostPath("USB Disk/Tracewin_4-3(090507).txt"));
  ASSERT_EQ(bytes.size(), log.size() * 2);
  // The explicit length 2 keeps the zero byte, at which a plain literal would end.
  EXPECT_EQ(bytes.substr(0, 2), std::string("z\0", 2));
  // The 20000 characters before it take two bytes each, so U+4E2D starts at byte 40000.
  EXPECT_EQ(bytes.substr(40000, 2), std::string("\x2D\x4E", 2));
  // No temporary left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(session_.HostPath("USB Disk")), {}), 1);
}

TEST_F(TraceSaveTest, NowhereToWriteSavesNothing) {
  // No disk and no home folder (and the home cannot be created by a save).
  EXPECT_FALSE(SaveTraceLog(L"log", now_, L"\\Missing\\Home"));
}

}  // namespace
