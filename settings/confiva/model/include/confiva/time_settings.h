// The date and time page's model: the edited record, the step rules of each field, and what an
// apply does to the clock and the zone.
#pragma once

#include <base/wintypes.h>

#include <functional>

namespace vemo::confiva {

enum class TimeField { kYear, kMonth, kDay, kHour, kMinute };

inline constexpr WORD kFirstYear = 1970;
inline constexpr WORD kLastYear = 2049;

bool DateExists(int year, int month, int day);
int LastDayOfMonth(int year, int month);

// One step of a field with the page's wrap rules. A month or year step that leaves the day beyond
// the month's end brings it to the month's last day.
void StepTimeField(SYSTEMTIME& time, TimeField field, bool up);

// What applying needs from the system.
struct TimeApplyParts {
  std::function<bool(const SYSTEMTIME&)> setLocalTime;
  std::function<void(int zone)> setTimeZone;
  std::function<SYSTEMTIME()> localTime;
  std::function<void()> saveParams;
};

class TimeSettings {
 public:
  explicit TimeSettings(TimeApplyParts parts);

  const SYSTEMTIME& Shown() const { return time_; }
  bool Edited() const { return edited_; }
  bool ClockSet() const { return clockSet_; }

  // Reads the clock again unless the user is editing (the page's 30 s refresh).
  void Refresh();
  void Step(TimeField field, bool up);
  void ZoneChosen();
  // Applies an edit: the zone first when one was chosen (`zone` is the chosen entry, -1 for none),
  // then the time (seconds 0) when a field was stepped. False when nothing was edited.
  bool Apply(int zone);

 private:
  TimeApplyParts parts_;
  SYSTEMTIME time_{};
  bool edited_ = false;
  bool zoneChosen_ = false;
  bool fieldStepped_ = false;
  bool clockSet_ = false;
};

}  // namespace vemo::confiva
