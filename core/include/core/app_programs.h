// The program file each app id goes by, without its folder and ".exe": the system's own programs,
// and the other names that stand for an id (the other player dock, and the outside programs as the
// unit's installation names them). Manager starts the system's programs by these names; a program
// file named like one of them stands in for its id.
#pragma once

#include <core/coretypes.h>

#include <string_view>

struct APP_PROGRAM {
  int id;
  const wchar_t* name;
};

inline constexpr APP_PROGRAM APP_OWN_PROGRAMS[] = {
    {APP_ID_MANAGER, L"Manager"},         {APP_ID_AUDIO_PLAYER, L"Sonelda"},
    {APP_ID_TRACE_VIEWER, L"Tracewin"},   {APP_ID_RADIO, L"Radio"},
    {APP_ID_REVERSI, L"Flipora"},         {APP_ID_CHESS, L"Hanbora"},
    {APP_ID_TELEPHONE, L"Telephone"},     {APP_ID_SETTINGS, L"Confiva"},
    {APP_ID_VIDEO_PLAYER, L"Cinevo"},     {APP_ID_PICTURE_VIEWER, L"Jotterel"},
    {APP_ID_PLAYER_DOCK, L"Dockel"},      {APP_ID_CD_CHANGER, L"Discaro"},
    {APP_ID_SATELLITE_TUNER, L"Stelmar"},
};

inline constexpr APP_PROGRAM APP_OTHER_PROGRAMS[] = {
    {APP_ID_PLAYER_DOCK, L"Vantis"},
    {APP_ID_VIDEO_INPUT, L"VideoInput"},
    {APP_ID_GAME_7, L"Game7"},
    {APP_ID_GAME_10, L"Game10"},
    {APP_ID_GAME_11, L"Game11"},
    {APP_ID_MEMO_PAD, L"MemoPad"},
    {APP_ID_BOOK_READER, L"BookReader"},
    {APP_ID_OSD, L"Osd"},
    {APP_ID_CASSETTE, L"Cassette"},
    {APP_ID_SLOT_34, L"Slot34"},
    {APP_ID_CARD_MAP, L"CardMap"},
    {APP_ID_MAP_VIEWER, L"MapViewer"},
    {APP_ID_EMULATOR, L"Emulator"},
    {APP_ID_GAME_32, L"Game32"},
    {APP_ID_PICTURE_TOOL, L"PictureTool"},
    {APP_ID_COMPASS, L"Compass"},
    {APP_ID_STORE_TOOL, L"StoreTool"},
    {APP_ID_NAVIGATION, L"Navigator"},
};

namespace vemo::core {

// The id a program file stands for ("Radio", "radio.exe", "\Vemo\Player\Cinevo.exe"), or -1.
int AppIdOfProgramName(std::wstring_view fileName);

}  // namespace vemo::core
