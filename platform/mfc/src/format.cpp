/*
 * Expands printf-style formats into wide or 8-bit strings from a vector of tagged arguments
 * instead of C varargs. Run copies plain text and, at each '%', has ParseSpec read the
 * specification and Emit check it against the next argument's kind before writing. Numbers go
 * through snprintf with a rebuilt narrow format, while text and characters are converted and
 * padded here. The argument position moves on only when a whole specification succeeds, so a
 * mismatch shows up as literal text and the argument stays available to the next one.
 */
#include "mfc/format.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace mfc {
namespace {

// 8-bit text inside a wide format and wide text inside an 8-bit format are taken as UTF-8.
std::wstring WidenUtf8(const char* s) {
  std::wstring out;
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    unsigned c = *p++;
    // The lead byte tells how many continuation bytes follow: 0x41 none, 0xC3 one, 0xE2 two, 0xF0
    // three. A stray continuation byte such as 0x80 gives -1 and becomes one U+FFFD.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(L'\uFFFD');
      continue;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // extra bytes. E2 82 AC goes 0x2, 0x82, 0x20AC.
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    int i = 0;
    // The terminating zero is not a continuation byte, so a sequence cut short stops here without
    // reading past the end; i then stays below extra and U+FFFD is written.
    for (; i < extra && (*p & 0xC0) == 0x80; ++i) cp = (cp << 6) | (*p++ & 0x3F);
    out.push_back(i == extra && cp <= 0x10FFFF ? static_cast<wchar_t>(cp) : L'\uFFFD');
  }
  return out;
}

std::string NarrowUtf8(const wchar_t* s) {
  std::string out;
  for (; *s; ++s) {
    auto cp = static_cast<std::uint32_t>(*s);
    // Surrogate values and values above 0x10FFFF have no UTF-8 form; the replacement takes the
    // three-byte branch as EF BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

void Append(std::wstring& out, std::string_view ascii) { out.append(ascii.begin(), ascii.end()); }
void Append(std::string& out, std::string_view ascii) { out.append(ascii); }

// One parsed specification; -1 in width or precision means it was not given.
struct Spec {
  std::string flags;
  int width = -1;
  int precision = -1;
  std::string length;  // "", "h", "hh", "l", "ll", "I64", "L", "z"
  char conversion = 0;
};

template <typename Str>
class Formatter {
 public:
  using Char = typename Str::value_type;
  Formatter(std::basic_string_view<Char> format, const std::vector<FormatArg>& args) : format_(format), args_(args) {}

  Str Run() {
    size_t i = 0;
    while (i < format_.size()) {
      Char c = format_[i];
      if (c != '%') {
        out_.push_back(c);
        ++i;
        continue;
      }
      size_t start = i++;
      Spec spec;
      // Works on a copy, so arguments taken by '*' are given back if the specification fails
      // later.
      size_t next_arg = next_;
      // On failure i stays where parsing stopped. Everything from '%' to there is copied, and
      // scanning resumes at that point, always at least one character further on.
      if (!ParseSpec(i, spec, next_arg) || !Emit(spec, next_arg)) {
        out_.append(format_.substr(start, i - start));  // shown literally, arguments untouched
        continue;
      }
      next_ = next_arg;
    }
    return std::move(out_);
  }

 private:
  // Reads the specification after '%'; a '*' consumes an integer argument (through next_arg).
  bool ParseSpec(size_t& i, Spec& spec, size_t& next_arg) {
    // Reads past the end yield 0, which matches no flag, length or digit, so the lookahead below
    // needs no bounds checks.
    auto at = [&](size_t k) -> Char { return k < format_.size() ? format_[k] : Char(0); };
    if (at(i) == '%') {
      spec.conversion = '%';
      ++i;
      return true;
    }
    while (at(i) == '-' || at(i) == '+' || at(i) == ' ' || at(i) == '#' || at(i) == '0')
      spec.flags.push_back(static_cast<char>(format_[i++]));
    if (!ReadNumber(i, spec.width, next_arg)) return false;
    if (at(i) == '.') {
      ++i;
      // A dot without digits means precision 0, since ReadNumber leaves the value alone when it
      // finds no digit.
      spec.precision = 0;
      if (!ReadNumber(i, spec.precision, next_arg)) return false;
      if (spec.precision < 0) spec.precision = 0;
    }
    if (at(i) == 'h' || at(i) == 'l') {
      spec.length.push_back(static_cast<char>(format_[i++]));
      if (at(i) == spec.length[0]) spec.length.push_back(static_cast<char>(format_[i++]));
    } else if (at(i) == 'I' && at(i + 1) == '6' && at(i + 2) == '4') {
      spec.length = "I64";
      i += 3;
    } else if (at(i) == 'L' || at(i) == 'z') {
      spec.length.push_back(static_cast<char>(format_[i++]));
    }
    Char conv = at(i);
    // Zero marks the end of the format. Larger characters are refused because narrowing could turn
    // them into a conversion letter: U+0164 would become 0x64, 'd'.
    if (conv == 0 || conv > 0x7F) return false;
    spec.conversion = static_cast<char>(conv);
    ++i;
    return true;
  }

  // Fails only when '*' has no integer argument to take; having no number at all is a success that
  // keeps the caller's default.
  bool ReadNumber(size_t& i, int& value, size_t& next_arg) {
    if (i < format_.size() && format_[i] == '*') {
      ++i;
      if (next_arg >= args_.size()) return false;
      const FormatArg& a = args_[next_arg];
      if (a.kind() != FormatArg::Kind::Int && a.kind() != FormatArg::Kind::UInt) return false;
      ++next_arg;
      value = static_cast<int>(std::max<std::int64_t>(-4096, std::min<std::int64_t>(4096, a.AsInt())));
      return true;
    }
    bool any = false;
    int v = 0;
    while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
      // Capping at every digit keeps v from overflowing however long the number is, and bounds the
      // padding that can be requested.
      v = std::min(4096, v * 10 + static_cast<int>(format_[i++] - '0'));
      any = true;
    }
    if (any) value = v;
    return true;
  }

  // Rebuilds the specification for snprintf with the length the caller passes rather than the one
  // in the format: "%5hd" becomes "%5lld".
  std::string NumberSpec(const Spec& spec, const char* length, char conversion) const {
    std::string s = "%" + spec.flags;
    if (spec.width >= 0) s += std::to_string(spec.width);
    if (spec.precision >= 0) s += "." + std::to_string(spec.precision);
    return s + length + conversion;
  }

  void AppendNumber(const std::string& spec, auto value) {
    char buf[4200 + 64];
    int n = std::snprintf(buf, sizeof buf, spec.c_str(), value);
    // snprintf returns the length it wanted, which can exceed the buffer: 1e308 with precision
    // 4096 needs 309 + 1 + 4096 = 4406 characters, and only 4263 are kept.
    if (n > 0) Append(out_, std::string_view(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1)));
  }

  // Pads text to the width, honouring '-' and the precision (a maximum number of characters).
  void AppendText(const Spec& spec, Str text) {
    if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision)) text.resize(spec.precision);
    // The comparison comes first because the subtraction is unsigned and would wrap for text
    // longer than the width. Width 5 with "abc" pads 2.
    size_t pad = spec.width > 0 && static_cast<size_t>(spec.width) > text.size() ? spec.width - text.size() : 0;
    bool left = spec.flags.find('-') != std::string::npos;
    if (!left) out_.append(pad, Char(' '));
    out_.append(text);
    if (left) out_.append(pad, Char(' '));
  }

  // The argument's own kind, not 's' or 'S', decides whether conversion is needed. Emit has
  // already made sure that it is text.
  static Str TextOf(const FormatArg& a) {
    if constexpr (std::is_same_v<Char, wchar_t>) {
      if (a.kind() == FormatArg::Kind::WideText) return a.AsWide() ? Str(a.AsWide()) : Str(L"(null)");
      return a.AsNarrow() ? WidenUtf8(a.AsNarrow()) : Str(L"(null)");
    } else {
      if (a.kind() == FormatArg::Kind::NarrowText) return a.AsNarrow() ? Str(a.AsNarrow()) : Str("(null)");
      return a.AsWide() ? NarrowUtf8(a.AsWide()) : Str("(null)");
    }
  }

  // Every refusal returns before anything is written, which lets Run print the specification
  // literally instead. "%%" takes no argument.
  bool Emit(const Spec& spec, size_t& next_arg) {
    if (spec.conversion == '%') {
      out_.push_back(Char('%'));
      return true;
    }
    if (next_arg >= args_.size()) return false;
    const FormatArg& a = args_[next_arg];
    const bool integral = a.kind() == FormatArg::Kind::Int || a.kind() == FormatArg::Kind::UInt;
    const bool text = a.kind() == FormatArg::Kind::WideText || a.kind() == FormatArg::Kind::NarrowText;
    const bool wide64 = spec.length == "ll" || spec.length == "I64" || spec.length == "z";
    switch (spec.conversion) {
      case 'd':
      case 'i': {
        if (!integral) return false;
        std::int64_t v = a.AsInt();
        // The value is cut to the size named by the length, then always printed as long long: 300
        // with "%hhd" prints 44. A plain "l" stays at 32 bits, as long is on Windows.
        if (spec.length == "hh")
          v = static_cast<std::int8_t>(v);
        else if (spec.length == "h")
          v = static_cast<std::int16_t>(v);
        else if (!wide64)
          v = static_cast<std::int32_t>(v);
        AppendNumber(NumberSpec(spec, "ll", 'd'), static_cast<long long>(v));
        break;
      }
      case 'u':
      case 'x':
      case 'X':
      case 'o': {
        if (!integral) return false;
        std::uint64_t v = a.AsUInt();
        if (spec.length == "hh")
          v = static_cast<std::uint8_t>(v);
        else if (spec.length == "h")
          v = static_cast<std::uint16_t>(v);
        else if (!wide64)
          v = static_cast<std::uint32_t>(v);
        AppendNumber(NumberSpec(spec, "ll", spec.conversion), static_cast<unsigned long long>(v));
        break;
      }
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G': {
        double v;
        if (a.kind() == FormatArg::Kind::Double)
          v = a.AsDouble();
        else if (integral)
          v = static_cast<double>(a.AsInt());
        else
          return false;
        AppendNumber(NumberSpec(spec, "", spec.conversion), v);
        break;
      }
      case 'c':
      case 'C': {
        if (!integral) return false;
        auto cp = static_cast<std::uint32_t>(a.AsUInt());
        if (cp > 0x10FFFF) cp = 0xFFFD;
        if constexpr (std::is_same_v<Char, wchar_t>) {
          // The precision is dropped, because a precision of 0 would cut the character away.
          AppendText(Spec{spec.flags, spec.width, -1, "", 'c'}, Str(1, static_cast<wchar_t>(cp)));
        } else {
          wchar_t w[2] = {static_cast<wchar_t>(cp), 0};
          // Values below 0x80 bypass NarrowUtf8, which would take a zero character for the end of
          // the text and return nothing.
          AppendText(Spec{spec.flags, spec.width, -1, "", 'c'},
                     cp < 0x80 ? Str(1, static_cast<char>(cp)) : NarrowUtf8(w));
        }
        break;
      }
      case 's':
      case 'S':
        if (!text) return false;
        AppendText(spec, TextOf(a));
        break;
      case 'p':
        if (a.kind() != FormatArg::Kind::Pointer) return false;
        // Flags, width and precision are ignored for pointers.
        AppendNumber(std::string("%p"), a.AsPointer());
        break;
      default: return false;
    }
    ++next_arg;
    return true;
  }

  std::basic_string_view<Char> format_;
  // Held by reference, so the vector must outlive the formatter.
  const std::vector<FormatArg>& args_;
  size_t next_ = 0;
  // Run moves this out, so a formatter serves for a single run.
  Str out_;
};

}  // namespace

std::wstring FormatWide(std::wstring_view format, const std::vector<FormatArg>& args) {
  return Formatter<std::wstring>(format, args).Run();
}

std::string FormatNarrow(std::string_view format, const std::vector<FormatArg>& args) {
  return Formatter<std::string>(format, args).Run();
}

}  // namespace mfc
