// Records of the home and menu screens that depend on the unit.
#include <manager/home/button_record.h>

#include <utility>

namespace vemo::home {

std::array<ButtonRecord, 2> MenuBarRecords(int mcuVersionDigit) {
  std::array<ButtonRecord, 2> records = kMenuBarRecords;
  // Units whose MCU predates version "2" cannot switch the display off.
  if (mcuVersionDigit < '2') records[0].function = kFunctionHidden;
  return records;
}

const wchar_t* HomeIconName(int stringId) {
  static constexpr std::pair<int, const wchar_t*> kIcons[] = {
      {45, L"MAGR_BTN_SET"},     {46, L"MAGR_BTN_NAV"},   {47, L"MAGR_BTN_RADIO"},     {48, L"MAGR_BTN_DVD"},
      {49, L"MAGR_BTN_MP3"},     {54, L"MAGR_BTN_GO"},    {60, L"MAGR_BTN_TEL"},       {61, L"MAGR_BTN_Jotterel"},
      {62, L"MAGR_BTN_MP4"},     {63, L"MAGR_BTN_AV"},    {64, L"MAGR_BTN_MENU"},      {65, L"MAGR_BTN_FILES"},
      {66, L"MAGR_BTN_Discaro"}, {71, L"MAGR_BTN_TRAIL"}, {72, L"MAGR_BTN_BLUETOOTH"}, {77, L"MAGR_BTN_Dockel"},
      {78, L"MAGR_BTN_Dockel"},  {86, L"MAGR_BTN_TV"},    {516, L"MAGR_BTN_TV"},       {88, L"MAGR_BTN_EBOOK"},
      {92, L"MAGR_BTN_MECCA"},
  };
  for (const auto& [id, name] : kIcons) {
    if (id == stringId) return name;
  }
  return nullptr;
}

}  // namespace vemo::home
