// The skin library: the current skin's images and colour words, the numbered texts in the
// current language, the language and the time zone.
//
// Skins are folders \Vemo\Skins\<n>\ (n = index + 1) holding images\<NAME>.png or .bmp, looked up
// without regard to case, and colours.txt with the SKIN_INFO words. The texts are shared by all
// skins: \Vemo\Strings\<language>.txt, "id<TAB>text" in UTF-8; a text missing in a language comes
// from English (0.txt). The selected skin, language and zone live in Core's parameter store, so
// every process follows a change at its next call into the library.
#pragma once

#include <base/wintypes.h>

// Languages. 0 and 1 carry complete text tables; the others show the English texts where their
// own table lacks one.
enum VEMO_LANG : int {
  VEMO_LANG_ENGLISH = 0,
  VEMO_LANG_CHINESE = 1,
  VEMO_LANG_CHINESE_TRADITIONAL = 2,
  VEMO_LANG_FRENCH = 3,
  VEMO_LANG_RUSSIAN = 4,
  VEMO_LANG_ENGLISH_US = 5,
  VEMO_LANG_TURKISH = 6,
  VEMO_LANG_PORTUGUESE = 7,
  VEMO_LANG_SPANISH = 8,
  VEMO_LANG_GERMAN = 9,
  VEMO_LANG_POLISH = 10,
  VEMO_LANG_DUTCH = 11,
  VEMO_LANG_GREEK = 12,
  VEMO_LANG_CZECH = 13,
  VEMO_LANG_PERSIAN = 14,
  VEMO_LANG_ARABIC = 15,
  VEMO_LANG_HEBREW = 16,
  VEMO_LANG_ITALIAN = 17,
  VEMO_LANG_THAI = 18,
  VEMO_LANG_JAPANESE = 19,
  VEMO_LANG_KOREAN = 20,
  VEMO_LANG_VIETNAMESE = 21,
  VEMO_LANG_INDONESIAN = 22,
  VEMO_LANG_COUNT = 23,
};

// The colour words of the current skin (COLORREF 0x00BBGGRR), readable by name or by index.
// Words no program names are kept so that readers by index always find a value.
struct SKIN_INFO {
  COLORREF crMainButton;       // 0  home button text
  COLORREF crMainButtonFocus;  // 1  home button text, focused
  COLORREF crClock;            // 2
  COLORREF crDate;             // 3
  COLORREF crMenuButton;       // 4  menu launcher captions
  COLORREF crReserved5[2];     // 5..6
  COLORREF crMenuText;         // 7  menu bar buttons
  COLORREF crInfoText;         // 8
  COLORREF crReserved9[7];     // 9..15
  COLORREF crMediaCaption;     // 16
  COLORREF crListPanel1;       // 17
  COLORREF crListPanel2;       // 18
  COLORREF crTrackPanel1;      // 19
  COLORREF crTrackPanel2;      // 20
  COLORREF crTrackPanel3;      // 21
  COLORREF crPopupText;        // 22
  COLORREF crReserved23[10];   // 23..32
  COLORREF crTunerText;        // 33
  COLORREF crTunerText2;       // 34
  COLORREF crReserved35[2];    // 35..36
  COLORREF crTunerButton;      // 37
  COLORREF crReserved38[10];   // 38..47
  COLORREF crGameStatus;       // 48
  COLORREF crGameButton;       // 49
  COLORREF crGameText;         // 50
  COLORREF crReserved51[13];   // 51..63
  COLORREF crTab;              // 64
  COLORREF crTabSelected;      // 65
  COLORREF crSetupButton;      // 66
  COLORREF crSetupLabel;       // 67
  COLORREF crSetupList;        // 68
  COLORREF crSetupVersion;     // 69
  COLORREF crSetupListBk;      // 70
  COLORREF crReserved71[9];    // 71..79
  COLORREF crPhoneTitle;       // 80
  COLORREF crPhoneKeyDigit;    // 81
  COLORREF crPhoneKeyLetter;   // 82
  COLORREF crReserved83[13];   // 83..95

  static constexpr int kWordCount = 96;
  // The word at `index`; white outside 0..kWordCount-1.
  COLORREF Word(int index) const;
  void SetWord(int index, COLORREF colour);
};

class CVemoSkins {
 public:
  // Called once by Manager after the parameter store is loaded: loads the selected skin, the
  // language's texts and applies the stored zone (none: the host's). Other processes load lazily. Returns 1.
  static int Init();

  // A new bitmap of the current skin's image (owned by the caller), or NULL when the skin lacks
  // it. The name is matched without regard to case. `flag` is accepted and has no effect.
  static HBITMAP LoadBitmapW(const wchar_t* name, int flag);
  // The colour words of the current skin. The record is never freed; a skin change rewrites it.
  static const SKIN_INFO* GetSkinInfo();

  // Each channel times `factor`, kept within 0..255 (below 1 darker, above 1 lighter).
  static COLORREF GetScaleColor(COLORREF colour, float factor);
  // White on dark colours, black on light ones.
  static COLORREF GetReserveColor(COLORREF colour);
  static void VerticalGradientFill(HDC dc, const RECT* rect, COLORREF top, COLORREF bottom);
  // Draws a JPEG, PNG or BMP file scaled into the rectangle; 0 on failure.
  static int DrawImage(HDC dc, const RECT* rect, const wchar_t* path, void* reserved, int flags);

  // The text `id` in the current language; never null (an unknown id gives "").
  static const wchar_t* GetString(int id);
  static VEMO_LANG GetLanguage();
  // Stores the language in the parameter store and tells every program (code 4). An id outside
  // the known languages changes nothing.
  static void SetLanguage(VEMO_LANG language);
  // Selects skin `index` (0-based); the parameter selected_skin then holds index + 1, and every
  // program is told (code 4). An index without a skin folder changes nothing.
  static void SetSkin(int index);

  static int GetTimeZoneCount();
  // The zone the user applied; until one is, local time follows the host's zone and this is the
  // entry that matches it (by name, else by offset), -1 when none does.
  static int GetTimeZoneIndex();
  // The GetString id of the zone's label; 0 outside 0..count-1.
  static int GetTimeZoneStringID(int index);
  // Makes the zone the one local time is taken in and stores it; an unknown index changes nothing.
  static void SetTimeZone(int index);
};

// The free form of CVemoSkins::GetString.
const wchar_t* GetString(int id);

// A skin text that a caller uses as a printf format. `conversions` lists the conversions the
// caller passes, in order, as letters with their length modifiers ("sd", "dd", "ls"). The text of
// the current language is returned when its conversions are exactly those; otherwise the English
// text when it matches; otherwise a plain format made of the conversions alone. A wrong
// translation can thus never make printf read arguments that are not there.
const wchar_t* GetFormatString(int id, const char* conversions);
