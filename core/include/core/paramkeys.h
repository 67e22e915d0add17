// The parameter keys of the system, with their types and the defaults their readers store on first
// read. Each program reads and writes its keys through CVemoCore's parameter operations.
#pragma once

#include <core/coretypes.h>

// Telephone.
inline constexpr wchar_t PARAM_KEY_BT_MODULE[] = L"bt_module";  // PARAM_INT
inline constexpr int PARAM_DEFAULT_BT_MODULE = -1;
inline constexpr wchar_t PARAM_KEY_BT_NAME[] = L"bt_name";  // PARAM_STRING
inline constexpr wchar_t PARAM_DEFAULT_BT_NAME[] = L"VM800";
inline constexpr wchar_t PARAM_KEY_BT_PIN[] = L"bt_pin";  // PARAM_STRING, four ASCII digits
inline constexpr wchar_t PARAM_DEFAULT_BT_PIN[] = L"5807";

// Audio values from the MCU and Confiva (PARAM_INT). A value's default is half its maximum; a
// maximum's key is the value's key followed by "_max".
inline constexpr wchar_t PARAM_KEY_AUDIO_BASS[] = L"audio_bass";
inline constexpr wchar_t PARAM_KEY_AUDIO_MIDDLE[] = L"audio_middle";
inline constexpr wchar_t PARAM_KEY_AUDIO_TREBLE[] = L"audio_treble";
inline constexpr wchar_t PARAM_KEY_AUDIO_BALANCE[] = L"audio_balance";
inline constexpr wchar_t PARAM_KEY_AUDIO_FADE[] = L"audio_fade";
inline constexpr wchar_t PARAM_KEY_AUDIO_LOUDNESS[] = L"audio_loudness";
inline constexpr wchar_t PARAM_KEY_AUDIO_BASS_MAX[] = L"audio_bass_max";
inline constexpr wchar_t PARAM_KEY_AUDIO_MIDDLE_MAX[] = L"audio_middle_max";
inline constexpr wchar_t PARAM_KEY_AUDIO_TREBLE_MAX[] = L"audio_treble_max";
inline constexpr wchar_t PARAM_KEY_AUDIO_BALANCE_MAX[] = L"audio_balance_max";
inline constexpr wchar_t PARAM_KEY_AUDIO_FADE_MAX[] = L"audio_fade_max";
inline constexpr wchar_t PARAM_KEY_AUDIO_LOUDNESS_MAX[] = L"audio_loudness_max";
inline constexpr wchar_t PARAM_AUDIO_MAX_SUFFIX[] = L"_max";
inline constexpr int PARAM_DEFAULT_AUDIO_MAX = 20;

// Kept for the running system only, never saved.
inline constexpr wchar_t PARAM_KEY_MCU_VERSION[] = L"mcu_version";  // PARAM_TEMP_STRING, no default
inline constexpr wchar_t PARAM_KEY_SLIDE[] = L"slide";              // PARAM_TEMP_INT, no default
inline constexpr wchar_t PARAM_KEY_ID[] = L"id";                    // PARAM_TEMP_STRING, no default
inline constexpr wchar_t PARAM_KEY_DEBUG[] = L"debug";              // PARAM_TEMP_STRING
inline constexpr wchar_t PARAM_DEFAULT_DEBUG[] = L"";
inline constexpr wchar_t PARAM_KEY_RADIO_BAND[] = L"radio_band";    // PARAM_TEMP_INT, no default
inline constexpr wchar_t PARAM_KEY_BRAKE_ON[] = L"brake_on";        // PARAM_TEMP_INT, no default
inline constexpr wchar_t PARAM_KEY_RADIO_IN_BK[] = L"radio_in_bk";  // PARAM_TEMP_INT, no default
inline constexpr wchar_t PARAM_KEY_MEDIA_INFO[] = L"media_info";    // PARAM_TEMP_DATA, no default

// Radio (PARAM_INT).
inline constexpr wchar_t PARAM_KEY_RADIO_LOCAL[] = L"radio_local";
inline constexpr int PARAM_DEFAULT_RADIO_LOCAL = 0;
inline constexpr wchar_t PARAM_KEY_RADIO_TA[] = L"radio_ta";
inline constexpr int PARAM_DEFAULT_RADIO_TA = 0;

// Media folders (PARAM_STRING).
inline constexpr wchar_t PARAM_KEY_AUDIO_PATH[] = L"audio_path";
inline constexpr wchar_t PARAM_DEFAULT_AUDIO_PATH[] = L"\\NAND Flash\\Audio";
inline constexpr wchar_t PARAM_KEY_VIDEO_PATH[] = L"video_path";
inline constexpr wchar_t PARAM_DEFAULT_VIDEO_PATH[] = L"\\NAND Flash\\Video";
inline constexpr wchar_t PARAM_KEY_PHOTO_PATH[] = L"photo_path";
inline constexpr wchar_t PARAM_DEFAULT_PHOTO_PATH[] = L"\\NAND Flash\\Photo";
inline constexpr wchar_t PARAM_KEY_OTHER_PATH[] = L"other_path";
inline constexpr wchar_t PARAM_DEFAULT_OTHER_PATH[] = L"\\NAND Flash\\Other";

// Skins: a count, the chosen skin (1-based) and the two names of each skin 1..skin_count.
inline constexpr wchar_t PARAM_KEY_SKIN_COUNT[] = L"skin_count";  // int
inline constexpr int PARAM_DEFAULT_SKIN_COUNT = 0;
inline constexpr wchar_t PARAM_KEY_SELECTED_SKIN[] = L"selected_skin";  // int
inline constexpr int PARAM_DEFAULT_SELECTED_SKIN = 1;
inline constexpr wchar_t PARAM_FORMAT_SKIN_ENGLISH_NAME[] = L"skin%d_english_name";  // string, no default
inline constexpr wchar_t PARAM_FORMAT_SKIN_CHINESE_NAME[] = L"skin%d_chinese_name";  // string, no default

// The fixed keys in one table, for whoever needs to go through them all.
struct PARAM_KEY_INFO {
  const wchar_t* name;
  PARAM_TYPE type;
};
inline constexpr PARAM_KEY_INFO PARAM_SYSTEM_KEYS[] = {
    {PARAM_KEY_BT_MODULE, PARAM_INT},          {PARAM_KEY_BT_NAME, PARAM_STRING},
    {PARAM_KEY_BT_PIN, PARAM_STRING},          {PARAM_KEY_AUDIO_BASS, PARAM_INT},
    {PARAM_KEY_AUDIO_MIDDLE, PARAM_INT},       {PARAM_KEY_AUDIO_TREBLE, PARAM_INT},
    {PARAM_KEY_AUDIO_BALANCE, PARAM_INT},      {PARAM_KEY_AUDIO_FADE, PARAM_INT},
    {PARAM_KEY_AUDIO_LOUDNESS, PARAM_INT},     {PARAM_KEY_AUDIO_BASS_MAX, PARAM_INT},
    {PARAM_KEY_AUDIO_MIDDLE_MAX, PARAM_INT},   {PARAM_KEY_AUDIO_TREBLE_MAX, PARAM_INT},
    {PARAM_KEY_AUDIO_BALANCE_MAX, PARAM_INT},  {PARAM_KEY_AUDIO_FADE_MAX, PARAM_INT},
    {PARAM_KEY_AUDIO_LOUDNESS_MAX, PARAM_INT}, {PARAM_KEY_MCU_VERSION, PARAM_TEMP_STRING},
    {PARAM_KEY_SLIDE, PARAM_TEMP_INT},         {PARAM_KEY_ID, PARAM_TEMP_STRING},
    {PARAM_KEY_DEBUG, PARAM_TEMP_STRING},      {PARAM_KEY_RADIO_BAND, PARAM_TEMP_INT},
    {PARAM_KEY_BRAKE_ON, PARAM_TEMP_INT},      {PARAM_KEY_RADIO_IN_BK, PARAM_TEMP_INT},
    {PARAM_KEY_RADIO_LOCAL, PARAM_INT},        {PARAM_KEY_RADIO_TA, PARAM_INT},
    {PARAM_KEY_MEDIA_INFO, PARAM_TEMP_DATA},   {PARAM_KEY_AUDIO_PATH, PARAM_STRING},
    {PARAM_KEY_VIDEO_PATH, PARAM_STRING},      {PARAM_KEY_PHOTO_PATH, PARAM_STRING},
    {PARAM_KEY_OTHER_PATH, PARAM_STRING},      {PARAM_KEY_SKIN_COUNT, PARAM_INT},
    {PARAM_KEY_SELECTED_SKIN, PARAM_INT},
};
