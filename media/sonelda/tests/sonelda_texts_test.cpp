/*
 * Checks the text helpers of the player as plain functions, without starting a player or a
 * display. Disk labels and cover names run through tables of inputs and expected texts, while
 * times and clock texts are compared one by one.
 */
#include "sonelda_texts.h"

#include <gtest/gtest.h>

namespace vemo::sonelda {
namespace {

TEST(SoneldaTexts, DiskLabelsNameTheDiskInUseAmongSeveral) {
  struct Case {
    bool usb;
    int last, count;
    const wchar_t* expected;
  };
  // The number comes from the last disk used: 31 and 1 both give USB 1, and 32 and 21 both give SD
  // 1. The suffix is dropped only for disk 1 with a count below two, so disk 2 of 1 still reads
  // "2/1".
  for (const Case& c : {
           Case{true, 31, 0, L"USB"},
           Case{true, 31, 1, L"USB"},
           Case{true, 31, 3, L"USB 1/3"},
           Case{true, 1, 2, L"USB 1/2"},
           Case{true, 2, 2, L"USB 2/2"},
           Case{true, 10, 10, L"USB 10/10"},
           Case{true, 2, 1, L"USB 2/1"},  // the count is what is present now
           Case{false, 32, 1, L"SD"},
           Case{false, 21, 2, L"SD 1/2"},
           Case{false, 22, 2, L"SD 2/2"},
           Case{false, 32, 2, L"SD 1/2"},
       }) {
    const std::wstring label = c.usb ? UsbLabel(L"USB", c.last, c.count) : SdLabel(L"SD", c.last, c.count);
    EXPECT_EQ(label, c.expected) << c.last << " of " << c.count;
  }
  // A translated name is text, never a format.
  EXPECT_EQ(UsbLabel(L"%s%n", 31, 2), L"%s%n 1/2");
}

TEST(SoneldaTexts, TimeAndClock) {
  EXPECT_EQ(TimeText(0, 0), L"");
  EXPECT_EQ(TimeText(65, 600), L"01:05 / 10:00");
  // Minutes do not roll over into hours: 6000 s reads 100:00.
  EXPECT_EQ(TimeText(3599, 6000), L"59:59 / 100:00");
  EXPECT_EQ(TimePercent(300, 600), 50);
  // The percentage is cut, not rounded: 599 of 600 is 99.8 and gives 99, so 100 is not shown
  // early.
  EXPECT_EQ(TimePercent(599, 600), 99);
  EXPECT_EQ(TimePercent(5, 0), 0);
  EXPECT_EQ(ClockText(0, 5), L"00:05");
  EXPECT_EQ(ClockText(23, 59), L"23:59");
}

TEST(SoneldaTexts, CoverNamesStayInsideTheirFolder) {
  struct Case {
    const wchar_t* artist;
    const wchar_t* expected;
  };
  // Dropping the separators from the third case leaves "....VemoConfig", so the leading dots must
  // go too. A name with nothing left becomes empty.
  for (const Case& c : {
           Case{L"Abba", L"Abba"},
           Case{L"AC/DC", L"ACDC"},
           Case{L"..\\..\\Vemo\\Config", L"VemoConfig"},
           Case{L"..", L""},
           Case{L" . ", L""},
           Case{L"Who?*", L"Who"},
           Case{L"a\tb\x7F", L"ab"},
           Case{L"Sigur R\u00f3s", L"Sigur R\u00f3s"},
           Case{L"", L""},
       }) {
    EXPECT_EQ(CoverName(c.artist), c.expected);
  }
}

}  // namespace
}  // namespace vemo::sonelda
