/*
 * Checks how single date and time fields step, and what the time page's model does with edits when
 * they are applied. The stepping cases run on plain SYSTEMTIME values and touch no clock. The
 * apply cases give TimeSettings a set of callbacks from Recorder, which logs the calls in order
 * and keeps a pretend clock that the model reads back. A step or a zone choice marks the model as
 * edited, Apply passes on just the edited parts and then saves, and Refresh takes the clock's time
 * only while nothing is being edited.
 */
#include <confiva/time_settings.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vemo::confiva;

SYSTEMTIME Date(int y, int m, int d, int h = 12, int min = 30) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(m);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(min);
  // A second other than 0, so that a clock set with its seconds cleared can be told from one left
  // alone.
  t.wSecond = 42;
  return t;
}

TEST(TimeSteps, FollowTheWrapRules) {
  // Years run from 1970 to 2049, and a year outside that range lands on the far end in the step's
  // direction: 2060 up gives 1970, 1960 down gives 2049. The other fields wrap without a carry, so
  // 23 hours up is 0 on the same day.
  const struct {
    SYSTEMTIME from;
    TimeField field;
    bool up;
    SYSTEMTIME to;
  } cases[] = {
      {Date(2049, 5, 5), TimeField::kYear, true, Date(1970, 5, 5)},
      {Date(1970, 5, 5), TimeField::kYear, false, Date(2049, 5, 5)},
      {Date(2060, 5, 5), TimeField::kYear, true, Date(1970, 5, 5)},
      {Date(1960, 5, 5), TimeField::kYear, false, Date(2049, 5, 5)},
      {Date(2010, 5, 5), TimeField::kYear, true, Date(2011, 5, 5)},
      {Date(2010, 12, 5), TimeField::kMonth, true, Date(2010, 1, 5)},
      {Date(2010, 1, 5), TimeField::kMonth, false, Date(2010, 12, 5)},
      {Date(2010, 2, 28), TimeField::kDay, true, Date(2010, 2, 1)},
      {Date(2012, 2, 28), TimeField::kDay, true, Date(2012, 2, 29)},
      {Date(2010, 4, 1), TimeField::kDay, false, Date(2010, 4, 30)},
      {Date(2011, 2, 1), TimeField::kDay, false, Date(2011, 2, 28)},
      {Date(2010, 4, 2), TimeField::kDay, false, Date(2010, 4, 1)},
      {Date(2010, 1, 1, 23), TimeField::kHour, true, Date(2010, 1, 1, 0)},
      {Date(2010, 1, 1, 0), TimeField::kHour, false, Date(2010, 1, 1, 23)},
      {Date(2010, 1, 1, 5, 59), TimeField::kMinute, true, Date(2010, 1, 1, 5, 0)},
      {Date(2010, 1, 1, 5, 0), TimeField::kMinute, false, Date(2010, 1, 1, 5, 59)},
      // A day the new month or year does not have is brought to its last day.
      {Date(2010, 3, 31), TimeField::kMonth, true, Date(2010, 4, 30)},
      {Date(2010, 3, 31), TimeField::kMonth, false, Date(2010, 2, 28)},
      {Date(2012, 2, 29), TimeField::kYear, true, Date(2013, 2, 28)},
  };
  for (const auto& c : cases) {
    SYSTEMTIME t = c.from;
    StepTimeField(t, c.field, c.up);
    // Compares the five stepped fields as text, which also makes failures readable. Seconds and
    // the day of the week are left out.
    const auto text = [](const SYSTEMTIME& s) {
      return std::to_string(s.wYear) + "-" + std::to_string(s.wMonth) + "-" + std::to_string(s.wDay) + " " +
             std::to_string(s.wHour) + ":" + std::to_string(s.wMinute);
    };
    EXPECT_EQ(text(t), text(c.to)) << "from " << text(c.from) << " field " << static_cast<int>(c.field) << " up "
                                   << c.up;
  }
}

// The callbacks capture this, so a Recorder must outlive the TimeSettings built from its Parts and
// must not be moved. The tests declare it first for that reason.
struct Recorder {
  std::vector<std::string> calls;
  SYSTEMTIME clock = Date(2011, 4, 3, 9, 5);
  TimeApplyParts Parts() {
    return {[this](const SYSTEMTIME& t) {
              calls.push_back("time " + std::to_string(t.wHour) + ":" + std::to_string(t.wMinute) + ":" +
                              std::to_string(t.wSecond));
              // Keeps the pretend clock in step with what was set, so later reads return the
              // applied time.
              clock = t;
              return true;
            },
            [this](int zone) { calls.push_back("zone " + std::to_string(zone)); }, [this] { return clock; },
            [this] { calls.push_back("save"); }};
  }
};

TEST(TimeApply, SetsOnlyWhatWasChangedZoneFirst) {
  {
    Recorder r;
    TimeSettings page(r.Parts());
    EXPECT_FALSE(page.Apply(53));  // nothing edited
    EXPECT_TRUE(r.calls.empty());
    EXPECT_FALSE(page.ClockSet());
  }
  {
    Recorder r;
    TimeSettings page(r.Parts());
    page.ZoneChosen();
    EXPECT_TRUE(page.Apply(12));  // the zone alone: the clock keeps running untouched
    EXPECT_EQ(r.calls, (std::vector<std::string>{"zone 12", "save"}));
    // A zone change alone also counts as having set the clock, although no time call was made.
    EXPECT_TRUE(page.ClockSet());
  }
  {
    Recorder r;
    TimeSettings page(r.Parts());
    page.Step(TimeField::kHour, true);
    page.ZoneChosen();
    EXPECT_TRUE(page.Apply(12));
    // The clock starts at 9:05:42; one hour up gives 10:05, and the seconds are set to 0. The zone
    // goes first although the hour was edited first.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"zone 12", "time 10:5:0", "save"}));
    EXPECT_FALSE(page.Edited());
    EXPECT_TRUE(page.ClockSet());
  }
  {
    // The time alone: the zone shown (the host's) is not made the user's choice.
    Recorder r;
    TimeSettings page(r.Parts());
    page.Step(TimeField::kHour, true);
    EXPECT_TRUE(page.Apply(24));
    EXPECT_EQ(r.calls, (std::vector<std::string>{"time 10:5:0", "save"}));
  }
}

TEST(TimeApply, RefreshStopsWhileEditing) {
  Recorder r;
  TimeSettings page(r.Parts());
  page.Step(TimeField::kMinute, true);
  r.clock = Date(2011, 4, 3, 9, 30);
  page.Refresh();
  // The step took 9:05 to 9:06. The clock's 9:30 is ignored because the edit is still pending.
  EXPECT_EQ(page.Shown().wMinute, 6);
  page.Apply(0);
  // Apply has just written 9:06 into the pretend clock, so it is moved to 9:30 again to show that
  // Refresh follows it once the edit is done.
  r.clock = Date(2011, 4, 3, 9, 30);
  page.Refresh();
  EXPECT_EQ(page.Shown().wMinute, 30);
}

}  // namespace
