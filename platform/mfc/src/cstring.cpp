/*
 * Edits and compares the text held in one wide string, s_, working in place. A null text argument
 * counts as empty or leaves the string alone, and the edits report a count, the new length or the
 * object itself for chaining. GetBuffer and ReleaseBuffer form a pair: the first exposes the
 * storage for direct writing, the second sets the length afterwards.
 */
#include "mfc/cstring.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

int CString::CompareNoCase(const wchar_t* s) const {
  const std::wstring_view other = s ? s : L"";
  const size_t n = std::min(s_.size(), other.size());
  for (size_t i = 0; i < n; ++i) {
    const wint_t a = std::towlower(s_[i]), b = std::towlower(other[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  // The shared part matches, so the shorter string sorts first: "ab" against "ABC" gives -1.
  return s_.size() == other.size() ? 0 : s_.size() < other.size() ? -1 : 1;
}

int CString::Replace(wchar_t from, wchar_t to) {
  int count = 0;
  for (auto& c : s_) {
    if (c == from) c = to, ++count;
  }
  return count;
}

int CString::Replace(const wchar_t* from, const wchar_t* to) {
  if (!from || !*from) return 0;
  const std::wstring_view f(from), t(to ? to : L"");
  int count = 0;
  // The search resumes after the inserted text, so replacing "a" with "aa" ends: "a" becomes "aa",
  // count 1.
  for (size_t pos = s_.find(f); pos != std::wstring::npos; pos = s_.find(f, pos + t.size())) {
    s_.replace(pos, f.size(), t);
    ++count;
  }
  return count;
}

int CString::Remove(wchar_t c) {
  const auto before = s_.size();
  std::erase(s_, c);
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, const wchar_t* s) {
  if (s) s_.insert(Clamp(index), s);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index >= 0 && count > 0 && static_cast<size_t>(index) < s_.size()) s_.erase(index, count);
  return GetLength();
}

CString& CString::MakeUpper() {
  for (auto& c : s_) c = static_cast<wchar_t>(std::towupper(c));
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : s_) c = static_cast<wchar_t>(std::towlower(c));
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

CString& CString::TrimLeft(const wchar_t* chars) {
  const size_t first = s_.find_first_not_of(chars ? chars : L"");
  s_.erase(0, first == std::wstring::npos ? s_.size() : first);
  return *this;
}

CString& CString::TrimRight(const wchar_t* chars) {
  const size_t last = s_.find_last_not_of(chars ? chars : L"");
  s_.erase(last == std::wstring::npos ? 0 : last + 1);
  return *this;
}

wchar_t* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) s_.resize(minLength);
  return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
  // A negative length means the writer left a terminator, and the text is measured up to it.
  if (newLength < 0) newLength = static_cast<int>(std::wcslen(s_.c_str()));
  s_.resize(Clamp(newLength));
}
