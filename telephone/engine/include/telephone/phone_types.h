// Records and event codes shared by the phone engine and the telephone screens.
#pragma once

#include <base/wintypes.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Posted by the engine to the phone window: wParam one of the PHONE_EVENT_ codes, lParam its data.
constexpr UINT WM_PHONE_EVENT = 0x52D;
// Brings the phone window to the front.
constexpr UINT WM_PHONE_SHOW = 0x52E;
// Posted by the engine to the phone window when a message box is to be shown there (lParam: an id for
// IPhoneHost text hand-over, see CPhoneEventPoster::TakeText).
constexpr UINT WM_PHONE_MESSAGE_BOX = 0x52F;

// Event codes (wParam of WM_PHONE_EVENT). Data is 0 unless stated.
enum PHONE_EVENT : int {
  PHONE_EVENT_CALL_OVER = 0,
  PHONE_EVENT_NUMBER = 3,  // data: text id of the call number (CPhoneEventPoster::TakeText)
  PHONE_EVENT_CALL_ACTIVE = 5,
  PHONE_EVENT_CONNECTED = 6,     // data: paired slot
  PHONE_EVENT_DISCONNECTED = 7,  // data: paired slot
  PHONE_EVENT_CALL_ON_HANDSET = 8,
  PHONE_EVENT_PAIRING = 9,
  PHONE_EVENT_REMOTE_NAME = 10,
  PHONE_EVENT_CONTACT_PUSHED = 11,
  PHONE_EVENT_FAR_END_RINGING = 12,
  PHONE_EVENT_AUDIO_ON = 13,
  PHONE_EVENT_AUDIO_OFF = 14,
  PHONE_EVENT_CONNECTION_LOST = 15,  // data: paired slot
  PHONE_EVENT_SETUP_RELEASED = 16,
  PHONE_EVENT_INCOMING = 17,  // data: text id of an empty text
  PHONE_EVENT_PAIRED_LIST_DONE = 18,
  PHONE_EVENT_DOWNLOAD_STARTED = 19,
  PHONE_EVENT_DOWNLOAD_FINISHED = 20,
  PHONE_EVENT_DOWNLOAD_PROGRESS = 23,
  PHONE_EVENT_MUSIC_PLAYING = 24,
  PHONE_EVENT_MUSIC_STOPPED = 25,
  // Not posted by the module handlers: a "+CMTI:" line (a new message) met by the AT channel's poll.
  PHONE_EVENT_NEW_SMS = 2,
};

// Module kinds.
constexpr int BT_KIND_A = 200;  // 38400 baud, CBtModuleA
constexpr int BT_KIND_B = 300;  // 9600 baud, CBtModuleB

constexpr int kPairedSlots = 16;
constexpr std::uint8_t kFrameTerminator = 0xFF;

// A received frame as the reader hands it on (the terminator is not included).
struct BT_FRAME {
  std::uint8_t code = 0;
  std::uint8_t length = 0;
  std::array<std::uint8_t, 255> data{};
};

// One paired phone.
struct BT_DEVICE {
  std::wstring name;
  std::array<std::uint8_t, 24> address{};  // 12 ASCII characters, then 12 zero bytes; all zero: free slot
  std::int32_t linkState = -1;             // -1 empty, 0 known, 1 connected, 2 lost or failed
  std::int32_t slot = -1;

  bool HasAddress() const {
    for (int i = 0; i < 12; ++i)
      if (address[i] != 0) return true;
    return false;
  }
  std::string AddressText() const { return std::string(address.begin(), address.begin() + 12); }
};

// Contact numbers and records.
enum CONTACT_NUMBER_TYPE : std::int32_t {
  CONTACT_TEL = 0,
  CONTACT_CELL = 1,
  CONTACT_WORK = 2,
  CONTACT_HOME = 3,
};
constexpr std::size_t kContactNameChars = 21;
constexpr std::size_t kContactNumberChars = 31;
constexpr std::size_t kContactMaxNumbers = 5;

struct CONTACT_NUMBER {
  std::int32_t type = CONTACT_TEL;
  std::wstring number;  // at most 31 characters
  bool operator==(const CONTACT_NUMBER&) const = default;
};

struct CONTACT_RECORD {
  std::wstring name;                    // at most 21 characters
  std::vector<CONTACT_NUMBER> numbers;  // at most 5
  std::int32_t phoneIndex = -1;         // -1 local; 0 or more: the connected phone's, in download order
  bool operator==(const CONTACT_RECORD&) const = default;
};

struct SEARCH_HIT {
  CONTACT_RECORD contact;
  int position = 0;  // in the contact list
};

// Call lists.
enum CALL_LIST : int { CALL_LIST_MISSED = 0, CALL_LIST_RECEIVED = 1, CALL_LIST_DIALLED = 2 };
constexpr std::size_t kCallNumberChars = 30;
constexpr std::size_t kCallTimeChars = 28;

struct CALL_RECORD {
  std::wstring number;  // at most 30 characters
  std::wstring time;    // at most 28 characters
  std::int32_t value = 0;
  bool operator==(const CALL_RECORD&) const = default;
};

// Messages.
enum SMS_LIST : int { SMS_LIST_RECEIVED = 0, SMS_LIST_SENT = 1, SMS_LIST_UNSENT = 2 };
constexpr std::size_t kSmsNumberChars = 20;
constexpr std::size_t kSmsTimeChars = 28;
constexpr std::size_t kSmsTextChars = 161;

struct SMS_RECORD {
  std::int32_t index = -1;  // position in the phone's memory; -1 when not stored there
  std::int32_t status = 0;  // 0 received unread, 1 received read, 2 stored unsent, 3 stored sent
  std::wstring number;      // at most 20 characters
  std::wstring time;        // at most 28 characters
  std::wstring text;        // at most 161 characters
  bool operator==(const SMS_RECORD&) const = default;
};
