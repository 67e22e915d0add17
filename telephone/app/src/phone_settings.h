// The phone's own settings, kept in "CellPhone.ini" in the profile folder as a class-library
// archive: colour scheme, wallpaper, ring and message tones, silence and key tones.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

struct PHONE_SETTINGS {
  int colourScheme = 0;
  int wallpaper = 3;
  std::wstring ringTone = L"Ring1";
  std::wstring smsTone = L"Tips1";
  int silent = 0;
  int keyTones = 0;
};

inline constexpr int kColourSchemeCount = 5;

// Reads what the bytes hold over `settings`, field by field: a field that cannot be read ends the
// reading and leaves it and the later ones as they were. A scheme outside 0..4 becomes 0. The
// key-tone flag is read and then turned off, so key tones are silent after every start.
void ReadPhoneSettings(std::span<const std::byte> bytes, PHONE_SETTINGS& settings);
std::vector<std::byte> WritePhoneSettings(const PHONE_SETTINGS& settings);

// The file in the profile folder; false when it could not be read (the settings stay) or written.
bool LoadPhoneSettings(const std::wstring& virtualPath, PHONE_SETTINGS& settings);
bool SavePhoneSettings(const std::wstring& virtualPath, const PHONE_SETTINGS& settings);
