// What the player models of Dockel and Vantis share with their panel and dialogs: the browse records
// and categories, the copy of the player's state the screens draw from, and the private messages.
#pragma once

#include <base/wintypes.h>

#include <cstdint>
#include <string>
#include <vector>

// The player model to its dialog: wParam 1 the track changed, 0 only the time or the state.
constexpr UINT WM_PLAYER_NOTIFY = 0x8001;
// The panel to its dialog: wParam 0 the browser is shown, 1 it is hidden.
constexpr UINT WM_BROWSER_SHOW = 0x8002;
// The model asks its dialog to redraw (it may be on the link thread): wParam a mask of kRedraw*.
constexpr UINT WM_PLAYER_REDRAW = 0x8003;
// A category load that ran off the window thread has ended: wParam the category.
constexpr UINT WM_CATEGORY_LOADED = 0x8004;

constexpr WPARAM kRedrawInfo = 1;
constexpr WPARAM kRedrawStatus = 2;

// 0 stopped, 1 playing, 2 paused, 255 not yet known.
using PLAY_STATE = std::uint8_t;
constexpr PLAY_STATE PLAY_STATE_STOPPED = 0;
constexpr PLAY_STATE PLAY_STATE_PLAYING = 1;
constexpr PLAY_STATE PLAY_STATE_PAUSED = 2;
constexpr PLAY_STATE PLAY_STATE_UNKNOWN = 255;

struct DB_RECORD {
  int type = 1;
  int index = 0;   // position in its category
  int value = -1;  // -1 loaded; once played, the track count of its play list (0: no tracks)
  std::wstring name;
};

struct DB_CATEGORY {
  std::vector<DB_RECORD> records;
  int count = 0;
  int loaded = 0;
};

constexpr int kCategoryCount = 5;  // 0..4; the browser uses 1..4

// A copy of what the panel draws, taken under the model's lock.
struct PANEL_STATE {
  bool linked = false;
  PLAY_STATE playState = PLAY_STATE_UNKNOWN;
  std::uint8_t playing = 255;  // the interface box's flags (Vantis): 1 or 0, and 2 or 0
  std::uint8_t paused = 255;
  std::uint8_t shuffle = 0;
  std::uint8_t repeat = 0;
  std::uint32_t index = 0;
  std::uint32_t trackCount = 0;
  // Milliseconds for the dock, seconds for the interface box.
  std::uint32_t length = 0;
  std::uint32_t elapsed = 0;
  std::wstring title, artist, album, recordName;
};

// The model as the panel sees it.
class IPlayerModel {
 public:
  virtual ~IPlayerModel() = default;
  virtual PANEL_STATE GetPanelState() const = 0;
  virtual DB_CATEGORY GetCategory(int category) const = 0;
  // Both may take many round trips; the panel runs LoadCategory off the window thread.
  virtual void LoadCategory(int category) = 0;
  virtual void SelectAndPlay(int category, int record) = 0;
  // The transport that the screen's buttons and the media codes drive.
  virtual void PlayPause() = 0;
  virtual void PrevTrack() = 0;
  virtual void NextTrack() = 0;
};
