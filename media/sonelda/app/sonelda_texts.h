// The texts Sonelda makes itself: the source buttons' labels, the time, the clock and the name of
// a cover picture made from an artist tag.
#pragma once

#include <string>

namespace vemo::sonelda {

// The USB button's label: "<name> <id>/<count>" while the last USB disk used is 2..10, else
// "<name> 1/<count>" with two or more disks and the name alone with fewer.
std::wstring UsbLabel(const std::wstring& name, int lastUsb, int count);
// The SD button's: "<name> 2/<count>" while the last card used is the second, else as for USB.
std::wstring SdLabel(const std::wstring& name, int lastSd, int count);

// "mm:ss / mm:ss"; empty when the duration is below one second.
std::wstring TimeText(int position, int duration);
// The slider's percent of a position in a duration; 0 below one second.
int TimePercent(int position, int duration);
// "hh:mm", 24-hour.
std::wstring ClockText(int hour, int minute);

// An artist tag as a file name: characters that are not allowed in a name (separators, wildcards,
// quotes, control characters) are left out, leading and trailing dots and blanks removed. Empty
// when nothing usable is left, so that no cover is looked for.
std::wstring CoverName(const std::wstring& artist);

}  // namespace vemo::sonelda
