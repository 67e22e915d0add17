// The events a phone screen reacts to, and the key codes they carry.
#pragma once

enum PHONE_EVENT_TYPE : int {
  PHONE_EVENT_NONE = 0,
  PHONE_EVENT_KEY = 1,
  PHONE_EVENT_TIMER = 2,
  PHONE_EVENT_LIST = 4,
  PHONE_EVENT_CALL = 8,
  PHONE_EVENT_EDIT = 16,
};

enum PHONE_KEY : int {
  PHONE_KEY_CALL = 0,
  PHONE_KEY_HANGUP = 1,
  PHONE_KEY_UP = 2,
  PHONE_KEY_DOWN = 3,
  PHONE_KEY_SOFT_LEFT = 21,
  PHONE_KEY_SOFT_RIGHT = 22,
  PHONE_KEY_MUSIC_PLAY = 23,
  PHONE_KEY_MUSIC_PREV = 24,
  PHONE_KEY_MUSIC_STOP = 25,
  PHONE_KEY_MUSIC_NEXT = 26,
};

// Call events: the call ended or failed, or it became active.
inline constexpr int kCallEnded = 0;
inline constexpr int kCallActive = 2;

// The view's timers.
enum PHONE_TIMER : unsigned {
  TIMER_PHONE_REFRESH = 1,
  TIMER_INFO = 2,
  TIMER_DEFERRED = 3,
  TIMER_RING = 4,
  TIMER_CALL_CLOCK = 5,
  TIMER_RECONNECT = 6,
  TIMER_CALLER_ID = 7,
  TIMER_DOWNLOAD_WATCHDOG = 8,
  TIMER_MESSAGE_POLL = 9,  // once a second: the AT channel's new-message lines
};

struct STATE_EVENT {
  int type = PHONE_EVENT_NONE;
  int code = 0;
};
