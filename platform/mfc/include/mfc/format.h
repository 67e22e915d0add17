// printf-style formatting with the argument types checked against the format.
//
// Formats come from string tables that translators edit, so a conversion that does not match its
// argument (or has none) must not read garbage: it is written out literally instead. In wide
// formats "%s" and "%c" take wide text as on the original platform; "%S" takes 8-bit text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mfc {

class FormatArg {
 public:
  enum class Kind { Int, UInt, Double, WideText, NarrowText, Pointer };

  template <typename T>
  requires std::is_integral_v<T> || std::is_enum_v<T> FormatArg(
      T v) {  // NOLINT(google-explicit-constructor): built implicitly from call arguments
    if constexpr (std::is_enum_v<T>) {
      kind_ = Kind::Int;
      int_ = static_cast<std::int64_t>(v);
    } else if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Int;
      int_ = v;
    } else {
      kind_ = Kind::UInt;
      uint_ = v;
    }
  }
  FormatArg(double v) : kind_(Kind::Double), double_(v) {}
  FormatArg(float v) : kind_(Kind::Double), double_(v) {}
  FormatArg(const wchar_t* v) : kind_(Kind::WideText), wide_(v) {}
  FormatArg(wchar_t* v) : kind_(Kind::WideText), wide_(v) {}
  FormatArg(const std::wstring& v) : kind_(Kind::WideText), wide_(v.c_str()) {}
  FormatArg(const char* v) : kind_(Kind::NarrowText), narrow_(v) {}
  FormatArg(char* v) : kind_(Kind::NarrowText), narrow_(v) {}
  FormatArg(const std::string& v) : kind_(Kind::NarrowText), narrow_(v.c_str()) {}
  FormatArg(const void* v) : kind_(Kind::Pointer), pointer_(v) {}

  Kind kind() const { return kind_; }
  std::int64_t AsInt() const { return kind_ == Kind::UInt ? static_cast<std::int64_t>(uint_) : int_; }
  std::uint64_t AsUInt() const { return kind_ == Kind::Int ? static_cast<std::uint64_t>(int_) : uint_; }
  double AsDouble() const { return double_; }
  const wchar_t* AsWide() const { return wide_; }
  const char* AsNarrow() const { return narrow_; }
  const void* AsPointer() const { return pointer_; }

 private:
  Kind kind_;
  union {
    std::int64_t int_;
    std::uint64_t uint_;
    double double_;
    const wchar_t* wide_;
    const char* narrow_;
    const void* pointer_;
  };
};

// Formats with the arguments given; never reads past them and never fails.
std::wstring FormatWide(std::wstring_view format, const std::vector<FormatArg>& args);
std::string FormatNarrow(std::string_view format, const std::vector<FormatArg>& args);

template <typename... Args>
std::wstring Format(std::wstring_view format, const Args&... args) {
  return FormatWide(format, std::vector<FormatArg>{FormatArg(args)...});
}
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
  return FormatNarrow(format, std::vector<FormatArg>{FormatArg(args)...});
}

}  // namespace mfc
