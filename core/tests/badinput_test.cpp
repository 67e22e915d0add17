// Every operation of Core and Util given a bad id, a null pointer or text too long for its buffer
// gives its neutral result and never writes past the buffer it was given.
#include "core_fixture.h"

#include <util/charset.h>
#include <util/convert.h>
#include <util/register.h>
#include <util/textparser.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vemo::core::test {
namespace {

// A buffer of `usable` elements followed by a guard zone that must stay untouched.
template <typename T>
class Guarded {
 public:
  // The usable part starts out filled with '#', so a test can tell a buffer left alone from one
  // that was emptied.
  explicit Guarded(std::size_t usable, T fill = T('#')) : usable_(usable), data_(usable + kGuard, fill) {
    for (std::size_t i = usable_; i < data_.size(); ++i) data_[i] = kCanary;
  }
  T* get() { return data_.data(); }
  int size() const { return static_cast<int>(usable_); }
  // Checks the guard zone only. What a call did to the usable part has to be checked through
  // Text().
  bool Intact() const {
    for (std::size_t i = usable_; i < data_.size(); ++i) {
      if (data_[i] != kCanary) return false;
    }
    return true;
  }
  // The text up to its terminator, never looking past the usable part.
  std::basic_string<T> Text() const {
    // The bound matters for buffers that were never terminated: four untouched elements read as
    // "####" instead of running on into the guard zone.
    std::size_t n = 0;
    while (n < usable_ && data_[n] != T(0)) ++n;
    return std::basic_string<T>(data_.data(), n);
  }

 private:
  static constexpr std::size_t kGuard = 64;
  // Differs from the fill and from the letters the long texts are made of, so an overrun by any of
  // those shows up.
  static constexpr T kCanary = T(0x5A);
  std::size_t usable_;
  std::vector<T> data_;
};

struct BadInput {
  const char* what;
  std::function<bool()> neutral;  // runs the call; true when the result and the buffers are as they must be
};

using BadInputTest = CoreTest;

// The cases run in the order listed and share one parameter store: "odd" and "long" are stored by
// early cases and read by later ones, so moving or removing a case can break another.
TEST_F(BadInputTest, EveryOperationStaysNeutral) {
  InManager([&] {
    // Longer than every buffer and name limit tried below, so each use of it has to be cut or
    // refused.
    const std::wstring longText(5000, L'w');
    const std::string longAnsi(5000, 'a');
    const int value = 1;

    const BadInput cases[] = {
        // Registry: ids outside 0..39.
        {"GetAppStatus(40)", [] { return CVemoCore::GetAppStatus(40) == 0; }},
        {"GetAppMainWnd(-1)", [] { return CVemoCore::GetAppMainWnd(-1) == nullptr; }},
        {"GetAppProcessHandle(99)", [] { return CVemoCore::GetAppProcessHandle(99) == nullptr; }},
        {"GetAppProcessID(-7)", [] { return CVemoCore::GetAppProcessID(-7) == 0; }},
        {"IsAppRunning(40)", [] { return CVemoCore::IsAppRunning(40) == 0; }},
        {"SendAppMsg(40)", [] { return CVemoCore::SendAppMsg(40, 0, 1) == 0; }},
        {"RunApp(-1)", [] { return CVemoCore::RunApp(-1, L"\\Vemo\\x", 1, nullptr) == 0; }},
        {"RunApp(null path)", [] { return CVemoCore::RunApp(5, nullptr, 0, nullptr) == 0; }},
        {"SetAppStatus(40) / EndApp(40)",
         [] {
           // These three return nothing, so the case passes when they come back and id 40 still
           // reads as status 0.
           CVemoCore::SetAppStatus(40, 1);
           CVemoCore::EndApp(40);
           CVemoCore::SetAppMainWnd(-1, nullptr);
           return CVemoCore::GetAppStatus(40) == 0;
         }},

        // Parameters: null and over-long names and values.
        {"GetParam(null)", [] { return CVemoCore::GetParam(nullptr, nullptr) == 0; }},
        {"SetParam(null name)", [&] { return CVemoCore::SetParam(nullptr, PARAM_INT, &value, 4) == 0; }},
        {"SetParam(null data)", [] { return CVemoCore::SetParam(L"x", PARAM_INT, nullptr, 4) == 0; }},
        {"SetParam(unknown type) is stored, never saved",
         [&] { return CVemoCore::SetParam(L"odd", static_cast<PARAM_TYPE>(77), &value, 4) == 1; }},
        {"SetParam(over-long text) keeps 127 characters",
         [&] {
           // The length 256 is 128 two-byte units: the 127 letters that are kept and a terminator.
           // The same 256 must come back from GetParam below.
           if (CVemoCore::SetParam(L"long", PARAM_STRING, longText.c_str(), 256) != 1) return false;
           Guarded<wchar_t> out(PARAM_TEXT_CHARS);
           return CVemoCore::GetParam(L"long", out.get()) == 256 && out.Text() == longText.substr(0, 127) &&
                  out.Intact();
         }},
        {"GetParam(over-long name)", [&] { return CVemoCore::GetParam(longText.c_str(), nullptr) == 0; }},
        {"GetParam(buffer too small)",
         [] {
           // "odd" was stored above with 4 bytes, so 3 is one too few: the call must give 0 and
           // not spill the fourth byte into the guard zone.
           Guarded<unsigned char> out(3);
           return CVemoCore::GetParam(L"odd", out.get(), out.size()) == 0 && out.Intact();
         }},
        {"GetParam(negative size)",
         [] {
           // With no usable elements, even a single byte written lands in the guard zone. This
           // catches a negative size being taken for a huge unsigned one.
           Guarded<unsigned char> out(0);
           return CVemoCore::GetParam(L"odd", out.get(), -1) == 0 && out.Intact();
         }},
        {"GetIntParam(null) gives the default", [] { return CVemoCore::GetIntParam(nullptr, 17) == 17; }},
        {"GetStrParam(null name)",
         [] {
           // A null name leaves the buffer alone, without even the default or a terminator, so all
           // four fill characters are still there.
           Guarded<wchar_t> out(4);
           return CVemoCore::GetStrParam(nullptr, out.get(), 4, L"d") == 0 && out.Text() == L"####" + std::wstring() &&
                  out.Intact();
         }},
        {"GetStrParam(long default into a small buffer)",
         [&] {
           // "fresh" is not stored by any case here, so the default is used: 7 letters and a
           // terminator fill the 8 places. The result is 0 even though text was written.
           Guarded<wchar_t> out(8);
           return CVemoCore::GetStrParam(L"fresh", out.get(), out.size(), longText.c_str()) == 0 &&
                  out.Text() == longText.substr(0, 7) && out.Intact();
         }},
        {"GetStrParam(null out)", [] { return CVemoCore::GetStrParam(L"long", nullptr, L"d") == 1; }},
        {"LoadParams(null)", [] { return CVemoCore::LoadParams(nullptr) == 0; }},
        {"LoadParams(over-long path)", [&] { return CVemoCore::LoadParams(longText.c_str()) == 0; }},
        {"LoadParams(escaping path)", [] { return CVemoCore::LoadParams(L"\\..\\..\\etc\\passwd") == 0; }},

        // Paths and trace.
        {"SetHomePath(null)",
         [] {
           // Null must leave the stored path as it was. No case here sets one, so GetHomePath
           // answers with its built-in default.
           CVemoCore::SetHomePath(nullptr);
           return std::wstring(CVemoCore::GetHomePath()) == L"\\Vemo";
         }},
        {"GetPath(null out / null name)",
         [] {
           Guarded<wchar_t> out(MAX_PATH);
           CVemoCore::GetPath(nullptr, L"x", 1);
           CVemoCore::GetPath(out.get(), nullptr, 1);
           // Either null makes GetPath return before it writes, so the text is the whole fill,
           // MAX_PATH characters long and without a terminator.
           return out.Text() == std::wstring(MAX_PATH, L'#') && out.Intact();
         }},
        {"GetPath(over-long name)",
         [&] {
           Guarded<wchar_t> out(MAX_PATH);
           // The profile folder plus 5000 characters cannot fit, and GetPath then gives an empty
           // text instead of a shortened path.
           CVemoCore::GetPath(out.get(), longText.c_str(), 0);
           return out.Text().empty() && out.Intact();
         }},
        {"GetPath(small buffer)",
         [] {
           Guarded<wchar_t> out(5);
           // With a nonzero last argument the name goes behind the home path: "\Vemo\Config.ini"
           // has 16 characters, while 5 places hold 4 and the terminator.
           CVemoCore::GetPath(out.get(), out.size(), L"Config.ini", 1);
           return out.Text().empty() && out.Intact();
         }},
        {"GetTracewinInfo(null)",
         [] {
           // Neither call has a result to compare; coming back at all is the test.
           GetTracewinInfo(nullptr);
           Tracewin(nullptr, nullptr);
           return true;
         }},

        // Util.
        {"AnsiToUnicode(null)", [] { return AnsiToUnicode(nullptr, nullptr, 10) == 0; }},
        {"AnsiToUnicode(long text, small buffer)",
         [&] {
           // The result counts the characters written without the terminator: 9 in a buffer of 10.
           Guarded<wchar_t> out(10);
           return AnsiToUnicode(longAnsi.c_str(), out.get(), out.size()) == 9 && out.Text() == L"aaaaaaaaa" &&
                  out.Intact();
         }},
        {"AnsiToUnicode(max 0)",
         [&] {
           // A limit of 0 leaves no place even for a terminator, so nothing at all may be written.
           Guarded<wchar_t> out(0);
           return AnsiToUnicode("abc", out.get(), 0) == 0 && out.Intact();
         }},
        {"UnicodeToAnsi(long text, small buffer)",
         [&] {
           Guarded<char> out(10);
           return UnicodeToAnsi(longText.c_str(), out.get(), out.size()) == 9 && out.Intact();
         }},
        {"UnicodeToAnsi(multi-byte character at the end is left out whole)",
         [] {
           // Of 5 places, 4 are left beside the terminator. The letters take two, and the last
           // character, three bytes in UTF-8, does not fit in the other two. Half a character must
           // not be written.
           Guarded<char> out(5);
           return UnicodeToAnsi(L"ab\u84dd", out.get(), out.size()) == 2 && out.Text() == "ab" && out.Intact();
         }},
        {"UnicodeToAnsi(null)", [] { return UnicodeToAnsi(nullptr, nullptr, -5) == 0; }},
        {"Extract(null text / null end)",
         [] {
           Guarded<char> out(4);
           return CTextParser::Extract(nullptr, "a", "b", out.get(), out.size()) == nullptr &&
                  CTextParser::Extract("abc", nullptr, nullptr, out.get(), out.size()) == nullptr && out.Intact();
         }},
        {"Extract(long text, small buffer)",
         [&] {
           // The marked text is 5000 characters and the buffer keeps 20 of them, yet the returned
           // pointer must stand behind the closing comma. Cutting the copy must not change where
           // the caller goes on reading.
           const std::string text = "=" + longAnsi + ",";
           Guarded<char> out(21);
           const char* rest = CTextParser::Extract(text.c_str(), "=", ",", out.get(), out.size());
           return rest == text.c_str() + text.size() && out.Text() == longAnsi.substr(0, 20) && out.Intact();
         }},
        {"Extract(wide, missing marker)",
         [] {
           // The opening marker "x" does not occur, so the result is null, and the buffer must be
           // emptied so that no stale text is taken for a match.
           Guarded<wchar_t> out(4);
           return CTextParser::Extract(L"abc", L"x", L"c", out.get(), out.size()) == nullptr && out.Text().empty() &&
                  out.Intact();
         }},
        {"DecodeFromUTF8(null bytes, negative length)",
         [] {
           // One place is just enough for the terminator. Null bytes and a negative length both
           // count as empty input, and the buffer itself is still returned.
           Guarded<wchar_t> out(1);
           return CCharsetUtil::DecodeFromUTF8(nullptr, 5, out.get()) == out.get() && out.Text().empty() &&
                  CCharsetUtil::DecodeFromUTF8(reinterpret_cast<const unsigned char*>("a"), -1, out.get()) ==
                      out.get() &&
                  out.Intact();
         }},
        {"DecodeFromUTF8(null out)",
         [] {
           return CCharsetUtil::DecodeFromUTF8(reinterpret_cast<const unsigned char*>("a"), 1, nullptr) == nullptr;
         }},
        {"DecodeFromUTF8(cut sequence fills at most length + 1)",
         [] {
           // 0xE8 announces a three-byte sequence and the third byte is missing. The two bytes
           // together give one replacement character, not one each, within the 3 places that
           // length + 1 allows.
           const unsigned char cut[] = {0xE8, 0x93};
           Guarded<wchar_t> out(3);
           return CCharsetUtil::DecodeFromUTF8(cut, 2, out.get()) == out.get() && out.Text() == L"\ufffd" &&
                  out.Intact();
         }},
        {"ChineseUnicodeToAscii(outside the ideographs)",
         [] {
           // Characters outside the range it converts come back unchanged, the terminator
           // included.
           return CCharsetUtil::ChineseUnicodeToAscii(L'x') == L'x' && CCharsetUtil::ChineseUnicodeToAscii(0) == 0;
         }},
        {"CRegister::GetString(null / unknown root)",
         [] {
           // Three refusals in turn: a null key, a root that is no known one, and a null buffer.
           // Each must give false.
           Guarded<wchar_t> out(CRegister::kMaxValue);
           return !CRegister::GetString(HKEY_LOCAL_MACHINE, nullptr, L"Version", out.get()) &&
                  !CRegister::GetString(reinterpret_cast<HKEY>(std::uintptr_t{5}), L"Ident", L"Version", out.get()) &&
                  !CRegister::GetString(HKEY_LOCAL_MACHINE, L"Ident", L"Version", nullptr) && out.Intact();
         }},
    };

    // EXPECT instead of ASSERT lets the remaining cases run after a failure, and the name tells
    // which one failed.
    for (const BadInput& c : cases) EXPECT_TRUE(c.neutral()) << c.what;
    // Refused calls must be silent too: SetAppStatus or SendAppMsg with a bad id may not leave a
    // command behind.
    EXPECT_TRUE(TakeCommands().empty());
  });
}

}  // namespace
}  // namespace vemo::core::test
