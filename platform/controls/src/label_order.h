// The order sorted lists keep their labels in: case-insensitive, and a new label goes after the
// labels equal to it, so that equal labels stay in the order they were added.
#pragma once

#include <cwctype>
#include <string_view>

namespace vemo::controls {

inline int CompareLabels(std::wstring_view a, std::wstring_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto ca = std::towlower(static_cast<wint_t>(a[i]));
    const auto cb = std::towlower(static_cast<wint_t>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Where label goes among count labels that labelAt(i) gives, kept ascending (or descending).
template <typename LabelAt>
int SortedPosition(int count, std::wstring_view label, bool descending, LabelAt labelAt) {
  int low = 0;
  int high = count;
  while (low < high) {
    const int mid = (low + high) / 2;
    const int order = CompareLabels(label, labelAt(mid));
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
