// The order sorted lists keep their labels in: case-insensitive, and a new label goes after the
// labels equal to it, so that equal labels stay in the order they were added.
#pragma once

#include <string_view>

#include <base/strings.h>

namespace vemo::controls {

// Where label goes among count labels that labelAt(i) gives, kept ascending (or descending).
template <typename LabelAt>
int SortedPosition(int count, std::wstring_view label, bool descending, LabelAt labelAt) {
  int low = 0;
  int high = count;
  while (low < high) {
    const int mid = (low + high) / 2;
    const int order = CompareNoCase(label, labelAt(mid));
    const bool after = descending ? order <= 0 : order >= 0;
    if (after) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return low;
}

}  // namespace vemo::controls
