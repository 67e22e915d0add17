// The rows of text and item data that list boxes and combo boxes keep, and the answers both give
// to the messages that read and change a row; err is the class's error answer (LB_ERR, CB_ERR).
#pragma once

#include <cwchar>
#include <string>
#include <vector>

#include <base/wintypes.h>

namespace vemo::controls {

struct TextRow {
  std::wstring text;
  LPARAM data = 0;
};

using TextRows = std::vector<TextRow>;

inline int RowCount(const TextRows& rows) { return static_cast<int>(rows.size()); }
inline bool ValidRow(const TextRows& rows, int i) { return i >= 0 && i < RowCount(rows); }

// Copies row i's text with its terminator into out, which the caller sized by the length message.
inline LRESULT CopyRowText(const TextRows& rows, int i, LPWSTR out, LRESULT err) {
  if (!ValidRow(rows, i) || !out) return err;
  const std::wstring& text = rows[static_cast<std::size_t>(i)].text;
  std::wmemcpy(out, text.c_str(), text.size() + 1);
  return static_cast<LRESULT>(text.size());
}

inline LRESULT RowTextLength(const TextRows& rows, int i, LRESULT err) {
  return ValidRow(rows, i) ? static_cast<LRESULT>(rows[static_cast<std::size_t>(i)].text.size()) : err;
}

inline LRESULT RowData(const TextRows& rows, int i, LRESULT err) {
  return ValidRow(rows, i) ? rows[static_cast<std::size_t>(i)].data : err;
}

// ok on success, else err.
inline LRESULT SetRowData(TextRows& rows, int i, LPARAM data, LRESULT ok, LRESULT err) {
  if (!ValidRow(rows, i)) return err;
  rows[static_cast<std::size_t>(i)].data = data;
  return ok;
}

}  // namespace vemo::controls
