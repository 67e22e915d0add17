// CString: the class library's wide string, kept over std::wstring.
#pragma once

#include <string>
#include <string_view>

#include <base/wintypes.h>
#include <mfc/format.h>

// Wraps one std::wstring so that null pointers, negative counts and out-of-range positions give
// empty or clipped results instead of undefined behaviour or exceptions. Clamp guards the
// positions going in and Index translates those coming out.
class CString {
 public:
  CString() = default;
  CString(const wchar_t* s) : s_(s ? s : L"") {}
  // Takes exactly length characters without stopping at a terminator, so that many must be
  // readable at s.
  CString(const wchar_t* s, int length) : s_(s && length > 0 ? std::wstring(s, length) : std::wstring()) {}
  CString(std::wstring s) : s_(std::move(s)) {}
  CString(std::wstring_view s) : s_(s) {}
  CString(wchar_t c, int repeat = 1) : s_(repeat > 0 ? repeat : 0, c) {}

  // The pointer belongs to this string and goes stale once the text changes or the object dies.
  operator LPCTSTR() const { return s_.c_str(); }
  const wchar_t* GetString() const { return s_.c_str(); }
  const std::wstring& str() const { return s_; }

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  // Out-of-range indexes read as 0 and write nothing, rather than touching memory outside the text.
  wchar_t GetAt(int i) const { return i >= 0 && i < GetLength() ? s_[i] : L'\0'; }
  void SetAt(int i, wchar_t c) {
    if (i >= 0 && i < GetLength()) s_[i] = c;
  }
  // Returns a copy of the character, so writing goes through SetAt.
  wchar_t operator[](int i) const { return GetAt(i); }

  CString& operator=(const wchar_t* s) { return s_ = s ? s : L"", *this; }
  CString& operator+=(const CString& o) { return s_ += o.s_, *this; }
  CString& operator+=(const wchar_t* s) { return s ? (s_ += s, *this) : *this; }
  CString& operator+=(wchar_t c) { return s_ += c, *this; }
  // The left operand is taken by value, so += changes a copy and not the caller's string.
  friend CString operator+(CString a, const CString& b) { return a += b; }
  friend CString operator+(CString a, const wchar_t* b) { return a += b; }
  friend CString operator+(const wchar_t* a, const CString& b) { return CString(a) += b; }
  friend CString operator+(CString a, wchar_t c) { return a += c; }
  friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
  // Null compares equal to an empty string, matching how the constructor and Compare treat it.
  friend bool operator==(const CString& a, const wchar_t* b) { return a.s_ == (b ? b : L""); }
  friend auto operator<=>(const CString& a, const CString& b) { return a.s_ <=> b.s_; }

  int Compare(const wchar_t* s) const { return s_.compare(s ? s : L""); }
  int CompareNoCase(const wchar_t* s) const;

  CString Left(int n) const { return s_.substr(0, Clamp(n)); }
  // With "hello", Right(2) starts at 5 - 2 = 3 and gives "lo"; Right(9) clamps to 5 and gives the
  // whole text.
  CString Right(int n) const { return s_.substr(s_.size() - Clamp(n)); }
  // substr throws when its start is past the end; clamping turns Mid(7) of "hello" into substr(5),
  // which is empty.
  CString Mid(int first) const { return s_.substr(Clamp(first)); }
  CString Mid(int first, int n) const { return s_.substr(Clamp(first), Clamp(n)); }

  int Find(wchar_t c, int start = 0) const { return Index(s_.find(c, Clamp(start))); }
  int Find(const wchar_t* s, int start = 0) const { return s ? Index(s_.find(s, Clamp(start))) : -1; }
  int ReverseFind(wchar_t c) const { return Index(s_.rfind(c)); }
  int FindOneOf(const wchar_t* set) const { return set ? Index(s_.find_first_of(set)) : -1; }

  int Replace(wchar_t from, wchar_t to);
  int Replace(const wchar_t* from, const wchar_t* to);
  int Remove(wchar_t c);
  int Insert(int index, wchar_t c) { return Insert(index, CString(c)); }
  int Insert(int index, const wchar_t* s);
  int Delete(int index, int count = 1);

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim() { return TrimRight().TrimLeft(); }
  CString& TrimLeft(const wchar_t* chars = L" \t\r\n");
  CString& TrimRight(const wchar_t* chars = L" \t\r\n");

  // printf-style; see mfc/format.h for how mismatched conversions are shown.
  template <typename... Args>
  void Format(const wchar_t* format, const Args&... args) {
    // A null format empties the string here, while AppendFormat leaves the text as it was.
    s_ = format ? mfc::Format(std::wstring_view(format), args...) : std::wstring();
  }
  template <typename... Args>
  void AppendFormat(const wchar_t* format, const Args&... args) {
    if (format) s_ += mfc::Format(std::wstring_view(format), args...);
  }

  // The buffer holds at least minLength characters plus a terminator; ReleaseBuffer(-1) takes the
  // length up to the first terminator.
  wchar_t* GetBuffer(int minLength = 0);
  void ReleaseBuffer(int newLength = -1);

 private:
  // Limits n to 0 through the current length: for "hello", -3 becomes 0 and 9 becomes 5.
  size_t Clamp(int n) const { return n <= 0 ? 0 : std::min<size_t>(static_cast<size_t>(n), s_.size()); }
  // Turns the library's npos into the -1 that callers of the Find family test for.
  static int Index(size_t pos) { return pos == std::wstring::npos ? -1 : static_cast<int>(pos); }

  std::wstring s_;
};
