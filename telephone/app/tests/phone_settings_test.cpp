// "CellPhone.ini": its bytes, and what a start reads back from whole, damaged and foreign files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "phone_settings.h"

namespace {

// Takes ints because std::byte has no implicit conversion; this lets character literals and values
// such as 0xFF stand in one list.
std::vector<std::byte> Bytes(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (const int v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

TEST(PhoneSettingsFile, WritesTheArchiveFieldsInOrder) {
  PHONE_SETTINGS settings;
  settings.colourScheme = 2;
  settings.wallpaper = 3;
  settings.ringTone = L"Ring2";
  settings.smsTone = L"Tips1";
  settings.silent = 1;
  settings.keyTones = 1;
  // Integers take four bytes, low byte first. Each name is FF FE FF, a one-byte length in
  // characters, then two bytes per character, so "Ring2" takes 4 + 10 = 14 bytes and the whole
  // file 8 + 14 + 14 + 8 = 44.
  const auto golden =
      Bytes({2,    0,    0,    0, 3,   0, 0,   0, 0xFF, 0xFE, 0xFF, 5, 'R', 0, 'i', 0, 'n', 0, 'g', 0, '2', 0,
             0xFF, 0xFE, 0xFF, 5, 'T', 0, 'i', 0, 'p',  0,    's',  0, '1', 0, 1,   0, 0,   0, 1,   0, 0,   0});
  EXPECT_EQ(WritePhoneSettings(settings), golden);
}

TEST(PhoneSettingsFile, ReadsBackAllButTheKeyTonesWhichEveryStartTurnsOff) {
  PHONE_SETTINGS saved;
  saved.colourScheme = 4;
  saved.wallpaper = 1;
  saved.ringTone = L"Ring4";
  saved.smsTone = L"Tips3";
  saved.silent = 1;
  saved.keyTones = 1;
  PHONE_SETTINGS read;
  // Set beforehand, so the 0 expected below must come from the reader and not from an untouched
  // default.
  read.keyTones = 1;
  ReadPhoneSettings(WritePhoneSettings(saved), read);
  EXPECT_EQ(read.colourScheme, 4);
  EXPECT_EQ(read.wallpaper, 1);
  EXPECT_EQ(read.ringTone, L"Ring4");
  EXPECT_EQ(read.smsTone, L"Tips3");
  EXPECT_EQ(read.silent, 1);
  EXPECT_EQ(read.keyTones, 0);
}

TEST(PhoneSettingsFile, OutOfRangeSchemesBecomeTheFirstAndACutFileKeepsWhatWasRead) {
  // 5 is the first value past the valid range 0..4; -1 covers the other side.
  for (const int scheme : {5, 7, -1, 0x7FFFFFFF}) {
    PHONE_SETTINGS settings;
    // A valid scheme already in place shows that a bad one resets it to 0 instead of leaving it at
    // 3.
    settings.colourScheme = 3;
    PHONE_SETTINGS withScheme;
    withScheme.colourScheme = scheme;
    ReadPhoneSettings(WritePhoneSettings(withScheme), settings);
    EXPECT_EQ(settings.colourScheme, 0) << scheme;
  }
  PHONE_SETTINGS full;
  full.colourScheme = 1;
  full.wallpaper = 2;
  full.ringTone = L"Ring3";
  auto bytes = WritePhoneSettings(full);
  // Six bytes of the name remain: the marker, the length 5 and only the first of the five
  // characters.
  bytes.resize(8 + 6);  // scheme, wallpaper, and part of the ring tone's name
  PHONE_SETTINGS read;
  ReadPhoneSettings(bytes, read);
  EXPECT_EQ(read.colourScheme, 1);
  EXPECT_EQ(read.wallpaper, 2);
  EXPECT_EQ(read.ringTone, L"Ring1") << "a cut name is not taken";
  EXPECT_EQ(read.smsTone, L"Tips1");
}

}  // namespace
