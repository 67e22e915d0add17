// The system page's model: the language table, the unit's serial line, Navigator.ini and the
// six-press service button.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vemo::confiva {

struct LanguageEntry {
  int textId;
  int language;  // VEMO_LANG
};
// Every language the system has, each under its own name: the long-standing order first, then the
// languages added to it later, Chinese among them, so that any language can be chosen and left.
inline constexpr LanguageEntry kLanguageEntries[23] = {
    {1, 0},   {20, 19}, {5, 3},   {4, 4},   {8, 7}, {6, 5}, {7, 6},   {9, 8},   {10, 9},  {11, 10}, {12, 11}, {13, 12},
    {14, 13}, {21, 20}, {22, 21}, {23, 22}, {2, 1}, {3, 2}, {15, 14}, {16, 15}, {17, 16}, {18, 17}, {19, 18},
};
// The first position whose language is `language`, or -1.
int LanguagePosition(int language);

// "SN:%02X%02X-%02X%02X\r\n" from the 16-byte identifier, each shown byte the XOR of four.
std::wstring SerialLine(const std::array<std::uint8_t, 16>& id);

inline constexpr const wchar_t* kDefaultNavigatorPath = L"\\Storage Card\\Wayline\\Wayline.exe";
// A file of this size or more is not a Navigator.ini.
inline constexpr std::size_t kNavigatorIniLimit = 260;

// The path in the bytes of a Navigator.ini: text in the ANSI code page up to its first zero byte,
// trimmed of white space. Nothing for a file too long or a text that is empty once trimmed.
std::optional<std::wstring> ParseNavigatorIni(std::string_view bytes);
// The path read from a Navigator.ini at a virtual path, or nothing.
std::optional<std::wstring> ReadNavigatorIni(std::wstring_view path);
// Writes the path (at most 258 bytes in the ANSI code page, never a character cut in half, so that
// with its terminating zero byte the file stays readable) atomically. False when it could not be written.
bool WriteNavigatorIni(std::wstring_view path, std::wstring_view navigatorPath);

// Button 1022: every sixth press starts (or raises) the serial debugging program.
class PressCounter {
 public:
  // True on the press that completes six.
  bool Press() {
    if (++count_ < 6) return false;
    count_ = 0;
    return true;
  }

 private:
  int count_ = 0;
};

}  // namespace vemo::confiva
