// The panel drawn headless over a plain background with the default skin's texts: what it says and
// where its pixels land, on a clock the test sets.
#include <gdi/surface.h>
#include <gtest/gtest.h>
#include <manager/calendar/calendar_panel.h>
#include <manager/calendar/calendar_text.h>
#include <skins/vemo_skins.h>
#include <support/scoped_session.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace vemo::calendar;

namespace {

constexpr COLORREF kBackground = RGB(0x20, 0x40, 0x80);
constexpr COLORREF kClockColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDateColour = RGB(0xBE, 0xD7, 0xFF);

SYSTEMTIME Time(int y, int m, int d, int h, int min, int s = 0) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(min);
  t.wSecond = static_cast<WORD>(s);
  return t;
}

class CalendarPanelTest : public vemo::test::SessionTest {
 protected:
  void SetUp() override {
    const fs::path home = session_.HostPath("Vemo");
    fs::create_directories(home);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Strings", home / "Strings", fs::copy_options::recursive);
    fs::copy(fs::path(SKIN_OUT_DIR) / "Skins", home / "Skins", fs::copy_options::recursive);
    CDC screen;
    screen.Attach(::CreateCompatibleDC(nullptr));
    background_.Create(&screen, 800, 480);
    ::DeleteDC(screen.Detach());
    background_.GetDC()->FillSolidRect(0, 0, 800, 480, kBackground);
    clock_.SetSystemTime(Time(2011, 2, 3, 10, 7));
  }

  void Make(int language) {
    CVemoSkins::SetLanguage(static_cast<VEMO_LANG>(language == kLangPersian ? 0 : language));
    panel_.Create(nullptr, kPanelX, kPanelY, background_.GetDC());
    panel_.SetColours(kClockColour, kDateColour);
    panel_.SetLanguage(language);
  }

  // Pixels of the panel's surface inside a box that have exactly this colour.
  int Count(const RECT& box, COLORREF colour) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) n += panel_.GetSurfaceDC()->GetPixel(x, y) == colour;
    }
    return n;
  }

  void KeepPicture(const char* name) {
    fs::create_directories(ARTIFACT_DIR);
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(::GetCurrentObject(panel_.GetSurfaceDC()->GetSafeHdc(), OBJ_BITMAP));
    WriteBitmapToPng(bitmap, (fs::path(ARTIFACT_DIR) / name).c_str());
  }

  CMemSurface background_;
  vemo::FakeClock clock_;
  CCalendarPanel panel_{clock_};
};

TEST_F(CalendarPanelTest, EnglishTextsLandInTheirBoxesWithShadows) {
  Make(kLangEnglish);
  EXPECT_EQ(panel_.GetDateText(), L"February 3, 2011 ");
  EXPECT_EQ(panel_.GetSecondLineText(), L"Thursday ");
  EXPECT_EQ(panel_.GetClockText(), L"10:07");
  KeepPicture("calendar_panel_english.png");

  const COLORREF shadow = CVemoSkins::GetScaleColor(kBackground, 0.5f);
  EXPECT_GT(Count(kDateRect, kDateColour), 50);
  EXPECT_GT(Count(kDateRect, shadow), 20);
  EXPECT_GT(Count(kSecondLineRect, kDateColour), 30);
  EXPECT_GT(Count(kClockRect, kClockColour), 100);
  EXPECT_GT(Count(kClockRect, shadow), 50);
  // Right-aligned: the date ends near the box's right edge and leaves its left part empty.
  EXPECT_GT(Count(RECT{kDateRect.right - 40, 0, kDateRect.right, 30}, kDateColour), 0);
  EXPECT_EQ(Count(RECT{kDateRect.left, 0, kDateRect.left + 60, 30}, kDateColour), 0);
  // Nothing drawn below the texts.
  EXPECT_EQ(Count(RECT{0, 62, kPanelWidth, kPanelHeight}, kBackground), kPanelWidth * (kPanelHeight - 62));
}

TEST_F(CalendarPanelTest, ChineseShowsTheLunarDateAndPaintsIt) {
  Make(kLangChinese);
  EXPECT_EQ(panel_.GetDateText(), L"2011年2月3日 星期四");
  EXPECT_EQ(panel_.GetSecondLineText(), L"农历辛卯兔年正月初一");
  ASSERT_TRUE(panel_.GetLunarDate());
  EXPECT_EQ(panel_.GetLunarDate()->cyclicYear, 147);
  EXPECT_GT(Count(kSecondLineRect, kDateColour), 100);
  KeepPicture("calendar_panel_chinese.png");

  CMemSurface target;
  target.Create(background_.GetDC(), 800, 480);
  target.GetDC()->FillSolidRect(0, 0, 800, 480, RGB(0, 0, 0));
  panel_.Paint(target.GetDC());
  EXPECT_EQ(target.GetDC()->GetPixel(kPanelX, kPanelY + 100), kBackground);
  EXPECT_EQ(target.GetDC()->GetPixel(kPanelX - 1, kPanelY), RGB(0, 0, 0));
  EXPECT_EQ(target.GetDC()->GetPixel(kPanelX + kPanelWidth, kPanelY), RGB(0, 0, 0));
}

TEST_F(CalendarPanelTest, HolidayTurnsTheDateLineRed) {
  clock_.SetSystemTime(Time(2011, 5, 1, 9, 0));
  Make(kLangChinese);
  EXPECT_EQ(panel_.GetDateLineColour(), kHolidayColourMajor);
  EXPECT_GT(Count(kDateRect, kHolidayColourMajor), 50);
  EXPECT_EQ(panel_.GetSecondLineText().substr(0, 4), L"劳动节·");
}

TEST_F(CalendarPanelTest, TickRedrawsTheClockAndANewDayRecomputes) {
  Make(kLangEnglish);
  clock_.Advance(10 * 60 * 1000);
  panel_.OnTick();
  EXPECT_EQ(panel_.GetClockText(), L"10:17");
  EXPECT_EQ(panel_.GetDateText(), L"February 3, 2011 ");

  clock_.SetSystemTime(Time(2011, 2, 3, 23, 59, 55));
  panel_.OnTick();
  clock_.Advance(10 * 1000);
  panel_.OnTick();
  EXPECT_EQ(panel_.GetDateText(), L"February 4, 2011 ");
  EXPECT_EQ(panel_.GetSecondLineText(), L"Friday ");
  EXPECT_EQ(panel_.GetClockText(), L"00:00");
}

TEST_F(CalendarPanelTest, SetClockTakesHourMinuteAndDial) {
  Make(kLangEnglish);
  EXPECT_TRUE(panel_.SetClock(0x000C05));  // 12:05, 12-hour dial
  EXPECT_FALSE(panel_.Is24Hour());
  EXPECT_EQ(panel_.GetClockText(), L"12:05 PM");
  EXPECT_EQ(clock_.LocalTime().wHour, 12);
  EXPECT_EQ(clock_.LocalTime().wDay, 3);
  EXPECT_TRUE(panel_.SetClock(0x000005));
  EXPECT_EQ(panel_.GetClockText(), L"12:05 AM");
  EXPECT_TRUE(panel_.SetClock(0x010C05));
  EXPECT_EQ(panel_.GetClockText(), L"12:05");
  // An hour the clock cannot show changes nothing.
  EXPECT_FALSE(panel_.SetClock(0x001A05));
  EXPECT_EQ(clock_.LocalTime().wHour, 12);
  EXPECT_TRUE(panel_.Is24Hour());
  EXPECT_EQ(panel_.GetClockText(), L"12:05");
}

TEST_F(CalendarPanelTest, PersianWeekdaysComeFromTheLangLibrary) {
  Make(kLangPersian);
  EXPECT_EQ(panel_.GetSecondLineText(), L"پنجشنبه ");
  EXPECT_EQ(panel_.GetDateText(), L" 2011 ، February 3 ");
}

TEST_F(CalendarPanelTest, HebrewLeavesTheSecondLineEmpty) {
  Make(kLangHebrew);
  EXPECT_EQ(panel_.GetSecondLineText(), L"");
  EXPECT_EQ(Count(kSecondLineRect, kDateColour), 0);
}

}  // namespace
