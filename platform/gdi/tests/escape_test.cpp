/*
 * Sends data through ExtEscape and reads the kept records back, checking that a call without a DC,
 * without its input or with a negative size returns 0 and adds no record.
 */
#include <gdi/escape.h>
#include <gdi/gdi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(ExtEscape, KeepsWhatWasSentAndRefusesWhatCannotBeRead) {
  // Records are kept apart from any DC, so older ones must go before two can be expected.
  vemo::gdi::ClearRecordedEscapes();
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  for (std::uint32_t value : {255u, 0u}) {
    EXPECT_EQ(ExtEscape(dc, 0x10067, sizeof value, reinterpret_cast<LPCSTR>(&value), 0, nullptr), 1);
  }
  EXPECT_EQ(ExtEscape(nullptr, 0x10067, 0, nullptr, 0, nullptr), 0);
  EXPECT_EQ(ExtEscape(dc, 0x10067, 4, nullptr, 0, nullptr), 0);
  EXPECT_EQ(ExtEscape(dc, 0x10067, -1, "x", 0, nullptr), 0);

  const auto records = vemo::gdi::RecordedEscapes();
  ASSERT_EQ(records.size(), 2u);
  std::uint32_t first = 1, second = 1;
  ASSERT_EQ(records[0].input.size(), 4u);
  std::memcpy(&first, records[0].input.data(), 4);
  std::memcpy(&second, records[1].input.data(), 4);
  EXPECT_EQ(records[0].escape, 0x10067);
  EXPECT_EQ(first, 255u);
  EXPECT_EQ(second, 0u);
  DeleteDC(dc);
}

}  // namespace
