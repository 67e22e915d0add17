// The panel drawn headless over a plain background with the default skin's texts: what it says and
// where its pixels land, on a clock the test sets.
#include <gdi/surface.h>
#include <gtest/gtest.h>
#include <manager/calendar/calendar_panel.h>
#include <manager/calendar/calendar_text.h>
#include <skins/vemo_skins.h>
#include <support/scoped_session.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;
using namespace vemo::calendar;

namespace {

// Runs a panel without an owner window and checks both its strings and the exact colours of its
// pixels. SetUp copies the skin, fills a plain background and sets a fake clock; Make then creates
// the panel in one language. With no owner there is no timer, so the tests move the clock and call
// OnTick themselves. A single known background colour lets a test tell text, shadow and untouched
// surface apart by comparing pixels.
constexpr COLORREF kBackground = RGB(0x20, 0x40, 0x80);
constexpr COLORREF kClockColour = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDateColour = RGB(0xBE, 0xD7, 0xFF);

// The weekday field stays zero. For a valid date the panel works out the weekday from year, month
// and day.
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
    // The context is just a reference for creating the surface, so it can be deleted straight
    // afterwards.
    screen.Attach(::CreateCompatibleDC(nullptr));
    background_.Create(&screen, 800, 480);
    ::DeleteDC(screen.Detach());
    background_.GetDC()->FillSolidRect(0, 0, 800, 480, kBackground);
    // This day is both a Thursday and the first day of lunar year 2011, so the English and Chinese
    // tests can share it.
    clock_.SetSystemTime(Time(2011, 2, 3, 10, 7));
  }

  void Make(int language) {
    // The skin's language and the panel's are separate settings: one selects the month and weekday
    // names, the other the format. The skin's comes first because the panel fetches the names
    // while it computes its texts.
    CVemoSkins::SetLanguage(static_cast<VEMO_LANG>(language));
    panel_.Create(nullptr, kPanelX, kPanelY, background_.GetDC());
    // The colours go in before SetLanguage, whose recomputation derives the date line's colour
    // from the date colour.
    panel_.SetColours(kClockColour, kDateColour);
    panel_.SetLanguage(language);
  }

  // Pixels of the panel's surface inside a box that have exactly this colour.
  int Count(const RECT& box, COLORREF colour) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      // The comparison adds 0 or 1. Blended pixels at glyph edges do not match, so the tests ask
      // for a minimum number of text pixels and not an exact one.
      for (int x = box.left; x < box.right; ++x) n += panel_.GetSurfaceDC()->GetPixel(x, y) == colour;
    }
    return n;
  }

  void KeepPicture(const char* name) {
    fs::create_directories(ARTIFACT_DIR);
    // The bitmap is still selected in the surface's context and belongs to the surface, so it is
    // not deleted here.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(::GetCurrentObject(panel_.GetSurfaceDC()->GetSafeHdc(), OBJ_BITMAP));
    WriteBitmapToPng(bitmap, (fs::path(ARTIFACT_DIR) / name).c_str());
  }

  CMemSurface background_;
  // The clock is declared before the panel, which holds a reference to it. Members are destroyed
  // in reverse order, so the panel goes first.
  vemo::FakeClock clock_;
  CCalendarPanel panel_{clock_};
};

TEST_F(CalendarPanelTest, EnglishTextsLandInTheirBoxesWithShadows) {
  Make(kLangEnglish);
  EXPECT_EQ(panel_.GetDateText(), L"February 3, 2011 ");
  EXPECT_EQ(panel_.GetSecondLineText(), L"Thursday ");
  EXPECT_EQ(panel_.GetClockText(), L"10:07");
  KeepPicture("calendar_panel_english.png");

  // The panel gets its shadow from the same function and factor, so the expected colour matches
  // exactly on a plain background.
  const COLORREF shadow = CVemoSkins::GetScaleColor(kBackground, 0.5f);
  EXPECT_GT(Count(kDateRect, kDateColour), 50);
  EXPECT_GT(Count(kDateRect, shadow), 20);
  EXPECT_GT(Count(kSecondLineRect, kDateColour), 30);
  EXPECT_GT(Count(kClockRect, kClockColour), 100);
  EXPECT_GT(Count(kClockRect, shadow), 50);
  // Right-aligned: the date ends near the box's right edge and leaves its left part empty.
  EXPECT_GT(Count(RECT{kDateRect.right - 40, 0, kDateRect.right, 30}, kDateColour), 0);
  // An empty strip of 60 pixels at the left shows that the text is neither centred nor
  // left-aligned.
  EXPECT_EQ(Count(RECT{kDateRect.left, 0, kDateRect.left + 60, 30}, kDateColour), 0);
  // Nothing drawn below the texts.
  EXPECT_EQ(Count(RECT{0, 62, kPanelWidth, kPanelHeight}, kBackground), kPanelWidth * (kPanelHeight - 62));
}

TEST_F(CalendarPanelTest, ChineseShowsTheLunarDateAndPaintsIt) {
  Make(kLangChinese);
  EXPECT_EQ(panel_.GetDateText(), L"2011年2月3日 星期四");
  EXPECT_EQ(panel_.GetSecondLineText(), L"农历辛卯兔年正月初一");
  ASSERT_TRUE(panel_.GetLunarDate());
  // 2011 - 1864 = 147.
  EXPECT_EQ(panel_.GetLunarDate()->cyclicYear, 147);
  EXPECT_GT(Count(kSecondLineRect, kDateColour), 100);
  KeepPicture("calendar_panel_chinese.png");

  CMemSurface target;
  target.Create(background_.GetDC(), 800, 480);
  // Black differs from the panel's background, so the edges of the copied area can be seen.
  target.GetDC()->FillSolidRect(0, 0, 800, 480, RGB(0, 0, 0));
  panel_.Paint(target.GetDC());
  // Row 100 lies below the texts, so the plain background must show there. The next two checks
  // look one pixel outside the left and right edges, which must stay black.
  EXPECT_EQ(target.GetDC()->GetPixel(kPanelX, kPanelY + 100), kBackground);
  EXPECT_EQ(target.GetDC()->GetPixel(kPanelX - 1, kPanelY), RGB(0, 0, 0));
  EXPECT_EQ(target.GetDC()->GetPixel(kPanelX + kPanelWidth, kPanelY), RGB(0, 0, 0));
}

TEST_F(CalendarPanelTest, HolidayTurnsTheDateLineRed) {
  // The date is set before Make, because the panel reads the clock while it is being created.
  clock_.SetSystemTime(Time(2011, 5, 1, 9, 0));
  Make(kLangChinese);
  EXPECT_EQ(panel_.GetDateLineColour(), kHolidayColourMajor);
  EXPECT_GT(Count(kDateRect, kHolidayColourMajor), 50);
  // Four characters cover the three of the holiday's name and the separator after it.
  EXPECT_EQ(panel_.GetSecondLineText().substr(0, 4), L"劳动节·");
}

TEST_F(CalendarPanelTest, TickRedrawsTheClockAndANewDayRecomputes) {
  Make(kLangEnglish);
  // Ten minutes in milliseconds. The date stays the same, so this tick takes the path that renews
  // the clock alone.
  clock_.Advance(10 * 60 * 1000);
  panel_.OnTick();
  EXPECT_EQ(panel_.GetClockText(), L"10:17");
  EXPECT_EQ(panel_.GetDateText(), L"February 3, 2011 ");

  // Five seconds before midnight: the first tick still sees 3 February. Ten seconds more lead to
  // 00:00:05 on the 4th, so the second tick must renew all three texts.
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
  // The day survives because SetClock changes just the hour and minute of the current time.
  EXPECT_EQ(clock_.LocalTime().wDay, 3);
  // A zero hour byte is midnight, which the 12-hour dial writes as 12 AM.
  EXPECT_TRUE(panel_.SetClock(0x000005));
  EXPECT_EQ(panel_.GetClockText(), L"12:05 AM");
  // The third byte is now 1, which brings back the 24-hour dial.
  EXPECT_TRUE(panel_.SetClock(0x010C05));
  EXPECT_EQ(panel_.GetClockText(), L"12:05");
  // An hour the clock cannot show changes nothing.
  EXPECT_FALSE(panel_.SetClock(0x001A05));
  // 0x1A is 26. The value also carries a zero dial flag, so the checks below show that a refused
  // time leaves the dial alone too.
  EXPECT_EQ(clock_.LocalTime().wHour, 12);
  EXPECT_TRUE(panel_.Is24Hour());
  EXPECT_EQ(panel_.GetClockText(), L"12:05");
}

TEST_F(CalendarPanelTest, PersianWeekdaysComeFromTheLangLibrary) {
  Make(kLangPersian);
  EXPECT_EQ(panel_.GetSecondLineText(), L"پنجشنبه ");
  // The month name still comes from the skin's strings, unlike the weekday, and the year stands
  // first in this format.
  EXPECT_EQ(panel_.GetDateText(), L" 2011 ، فوریه 3 ");
}

// In every language the date line and the weekday are in that language alone: no English month or
// weekday name in a local format.
TEST_F(CalendarPanelTest, EveryLanguageNamesMonthAndWeekdayInItsOwnWords) {
  clock_.SetSystemTime(Time(2026, 12, 18, 16, 3));  // a Friday
  // Languages missing from this table are still checked below for English names and for visible
  // text. Languages 5 and 13 use the default format, the second with its own month name.
  const std::map<int, std::wstring> dateLines{
      {0, L"December 18, 2026 "},       {1, L"2026年12月18日 星期五"}, {3, L"18 décembre 2026 "},
      {4, L"18 декабря 2026 г."},       {5, L"December 18, 2026 "},    {7, L"18 de dezembro de 2026 "},
      {8, L"18 de diciembre de 2026 "}, {9, L"18. Dezember 2026"},     {10, L"dn. 18. grudnia 2026. r."},
      {13, L"prosinec 18, 2026 "},      {17, L"18 dicembre 2026 "},
  };
  const std::map<int, std::wstring> weekdays{{3, L"vendredi "}, {4, L"пятница "}, {8, L"viernes "}, {9, L"Freitag "}};
  for (int language = 0; language < VEMO_LANG_COUNT; ++language) {
    SCOPED_TRACE(language);
    // The same panel is created again on each pass. Its fonts are kept from the first one, and
    // without an owner no timers pile up.
    Make(language);
    const std::wstring date = panel_.GetDateText();
    const std::wstring second = panel_.GetSecondLineText();
    if (const auto found = dateLines.find(language); found != dateLines.end()) {
      EXPECT_EQ(date, found->second);
    }
    if (const auto found = weekdays.find(language); found != weekdays.end()) {
      EXPECT_EQ(second, found->second);
    }
    if (language != kLangEnglish && language != 5) {  // 5 is English too, as written in the US
      EXPECT_EQ(date.find(L"December"), std::wstring::npos) << "date line";
      // Both lines are searched because the Chinese and Hebrew formats put the weekday in the date
      // line.
      EXPECT_EQ((date + second).find(L"Friday"), std::wstring::npos) << "weekday";
    }
    EXPECT_GT(Count(kDateRect, kDateColour), 100);
    KeepPicture(("calendar_panel_lang" + std::to_string(language) + ".png").c_str());
  }
}

TEST_F(CalendarPanelTest, HebrewLeavesTheSecondLineEmpty) {
  Make(kLangHebrew);
  EXPECT_EQ(panel_.GetSecondLineText(), L"");
  // The Hebrew date line has its own box, so this also shows that its text does not reach into the
  // second line's.
  EXPECT_EQ(Count(kSecondLineRect, kDateColour), 0);
}

}  // namespace
