// The phone window's buttons: control ids, the key code each hands to the view, their places and skin
// images, and the texts printed on the keypad's faces.
#pragma once

#include <base/wintypes.h>

#include <array>

struct PHONE_BUTTON {
  UINT id;
  int key;  // the view's keypad code; -1 for the close button
  POINT position;
  const wchar_t* image;
  const wchar_t* focusImage;
};

inline constexpr UINT kCloseButtonId = 1018;

inline constexpr std::array<PHONE_BUTTON, 17> kPhoneButtons{{
    {1001, 0, {20, 403}, L"KEY_OK", L"KEY_OK_FOCUS"},
    {1002, 2, {131, 403}, L"KEY_UP", L"KEY_UP_FOCUS"},
    {1003, 3, {229, 403}, L"KEY_DOWN", L"KEY_DOWN_FOCUS"},
    {1004, 1, {330, 403}, L"KEY_CANCEL", L"KEY_CANCEL_FOCUS"},
    {1005, 5, {433, 110}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1006, 6, {556, 110}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1007, 7, {677, 110}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1008, 8, {433, 200}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1009, 9, {556, 200}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1010, 10, {677, 200}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1011, 11, {433, 290}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1012, 12, {556, 290}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1013, 13, {677, 290}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1014, 14, {433, 380}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1015, 4, {556, 380}, L"TEL_KEY", L"TEL_KEY_FOCUS"},
    {1016, 15, {677, 380}, L"TEL_KEY_SHARP", L"TEL_KEY_SHARP_FOCUS"},
    {kCloseButtonId, -1, {710, 10}, L"KEY_CLOSE", L"KEY_CLOSE_FOCUS"},
}};

// What one keypad face carries (null: nothing on that line).
struct KEY_FACE {
  int key;
  const wchar_t* digit;
  const wchar_t* latin;
  const wchar_t* hebrew;
  const wchar_t* cyrillic;
};

inline constexpr std::array<KEY_FACE, 12> kKeyFaces{{
    {5, L"1", nullptr, nullptr, nullptr},
    {6, L"2", L"abc", L"דהו", L"АБВГ"},
    {7, L"3", L"def", L"אבג", L"ДЕЖЗ"},
    {8, L"4", L"ghi", L"מנ", L"ИЙКЛ"},
    {9, L"5", L"jkl", L"יכל", L"МНОП"},
    {10, L"6", L"mno", L"זחט", L"РСТУ"},
    {11, L"7", L"pqrs", L"רשת", L"ФХЦЧ"},
    {12, L"8", L"tuv", L"צק", L"ШЩЪЫ"},
    {13, L"9", L"wxyz", L"סעפ", L"ЬЭЮЯ"},
    {4, L"0", nullptr, nullptr, nullptr},
    {14, nullptr, L"+", nullptr, nullptr},
    {15, L"#", nullptr, nullptr, nullptr},
}};

// The face of a keypad code, null for the other buttons.
inline const KEY_FACE* FindKeyFace(int key) {
  for (const KEY_FACE& face : kKeyFaces) {
    if (face.key == key) return &face;
  }
  return nullptr;
}
