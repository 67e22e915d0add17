// App ids, status bits, the command message and the parameter types shared by every program.
#pragma once

#include <base/wintypes.h>
#include <core/core_cmd.h>  // the command codes

// One fixed id per program; the registry holds ids 0..39.
constexpr int APP_ID_MANAGER = 0;
constexpr int APP_ID_AUDIO_PLAYER = 1;
constexpr int APP_ID_TRACE_VIEWER = 3;
constexpr int APP_ID_NAVIGATION = 4;
constexpr int APP_ID_VIDEO_INPUT = 5;
constexpr int APP_ID_RADIO = 6;
constexpr int APP_ID_GAME_7 = 7;
constexpr int APP_ID_REVERSI = 8;
constexpr int APP_ID_CHESS = 9;
constexpr int APP_ID_GAME_10 = 10;
constexpr int APP_ID_GAME_11 = 11;
constexpr int APP_ID_TELEPHONE = 12;
constexpr int APP_ID_SETTINGS = 13;
constexpr int APP_ID_WEB_BROWSER = 14;
constexpr int APP_ID_MAIL_PROGRAM = 15;
constexpr int APP_ID_MEMO_PAD = 16;
constexpr int APP_ID_VIDEO_PLAYER = 17;
constexpr int APP_ID_CARD_MAP = 18;
constexpr int APP_ID_PICTURE_TOOL = 19;
constexpr int APP_ID_BOOK_READER = 21;
constexpr int APP_ID_MAP_VIEWER = 22;
constexpr int APP_ID_PICTURE_VIEWER = 23;
constexpr int APP_ID_OSD = 24;
constexpr int APP_ID_COMPASS = 25;
constexpr int APP_ID_PLAYER_DOCK = 27;
constexpr int APP_ID_CD_CHANGER = 29;
constexpr int APP_ID_CASSETTE = 30;
constexpr int APP_ID_EMULATOR = 31;
constexpr int APP_ID_GAME_32 = 32;
constexpr int APP_ID_STORE_TOOL = 33;
constexpr int APP_ID_SLOT_34 = 34;
constexpr int APP_ID_SATELLITE_TUNER = 35;
constexpr int APP_ID_COUNT = 40;

// Status word of an app. Core itself looks only at bit 0 and at zero versus non-zero.
constexpr unsigned long APP_STATUS_NONE = 0;
constexpr unsigned long APP_STATUS_RUNNING = 1;
constexpr unsigned long APP_STATUS_BUSY = 2;

// The command message: wParam the command code, lParam a value (as a rule the sender's app id).
constexpr UINT WM_CORE_COMMAND = 0x53F;

// lParam of CORE_CMD_EXIT when Core asks a program to close.
constexpr int CORE_EXIT_BY_CORE = 99;

// Type of a parameter slot.
enum PARAM_TYPE : int {
  PARAM_INT = 0,          // 32-bit signed integer, saved as "int"
  PARAM_STRING = 1,       // text, saved as "string"
  PARAM_TEMP_STRING = 2,  // text, never saved
  PARAM_TEMP_INT = 3,     // 32-bit integer, never saved
  PARAM_TEMP_DATA = 5,    // raw bytes, never saved
};

// Limits of the parameter store.
constexpr int PARAM_SLOT_COUNT = 64;
constexpr int PARAM_NAME_CHARS = 32;                     // UTF-16 units of a name, terminator included
constexpr int PARAM_VALUE_BYTES = 256;                   // bytes of a value
constexpr int PARAM_TEXT_CHARS = PARAM_VALUE_BYTES / 2;  // UTF-16 units of a text value, terminator included

// Sizes of the other shared fields.
constexpr int CORE_PATH_CHARS = MAX_PATH;
constexpr int CORE_TRACE_CHARS = 16384;
