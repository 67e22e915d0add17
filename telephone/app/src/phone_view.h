// CPhoneView: the phone's screen, a 400x370 child of the phone window. It owns the engine, the
// screens (states) and their machine, the multi-tap entry, the edit control, wallpapers and sounds,
// draws everything into a back buffer and turns keys, touches, timers and engine events into the
// screens' events.
#pragma once

#include <gui/mem_surface.h>
#include <mfc/gdiobj.h>
#include <mfc/wnd.h>
#include <sys/clock.h>
#include <telephone/bt_phone.h>
#include <telephone/multi_tap_input.h>
#include <telephone/phone_host.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "call_groups.h"
#include "phone_edit.h"
#include "phone_event.h"
#include "phone_settings.h"
#include "state_machine.h"
#include "wallpaper_list.h"

class CPhoneStates;
class CState;

// Where the view's sounds go; the program plays them through the sound module, tests record them.
class IPhoneSounds {
 public:
  virtual ~IPhoneSounds() = default;
  // PlayAudio: a handle, 0 when nothing plays.
  virtual int PlayAudio(const std::wstring& path, int repeat) = 0;
  virtual int PlayTone(const std::wstring& path) = 0;
  virtual void Stop(int handle) = 0;
};

class CPhoneView : public CWnd {
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 370;
  static constexpr int kLeft = 20;
  static constexpr int kTop = 20;
  static constexpr int kRows = 5;
  static constexpr COLORREF kSelectedFill = 0xFF6464;

  // `homePath` is the virtual home folder ("\Vemo"); `log` gets the screens' transitions.
  CPhoneView(IPhoneHost& host, IPhoneSounds& sounds, std::wstring homePath, vemo::Clock& clock,
             std::function<void(const std::wstring&)> log = {});
  ~CPhoneView() override;

  BOOL Create(CWnd* parent, UINT id);
  // Runs once, from the phone window's first timer.
  void StartUp(HWND mainWindow);

  // ---- Input.
  void OnKey(int code);
  void OnKeypad(int key);
  void OnEditChange();
  void SendListEvent();
  // Sends a key event to the current screen without sound (states forwarding a character).
  void SendKeyEvent(int code) { machine_.Dispatch(PHONE_EVENT_KEY, code); }

  // ---- Engine events, timers and Core commands.
  void OnPhoneEvent(int code, LPARAM data);
  void OnCoreCommand(DWORD code, LPARAM value);
  void DoCall(const std::wstring& number);
  int FindContactByNumber(const std::wstring& number, std::wstring& nameOut) const;
  int OnCallerNumber(const std::wstring& number);
  void BuildCallGroups(int list);
  // The caller lookup's index follows the phone book: rebuilt after a start, a download and an edit.
  void RebuildCallerIndex();
  CALL_GROUP* GetCallGroup(int index);
  int GetCallGroupCount() const { return static_cast<int>(groups_.size()); }
  void BeginCallScreen();
  void StartReconnectTimer();
  bool IsSubScreen() const;
  void OnLanguageChanged();
  // Redraws the current screen.
  void RedrawState();

  // ---- Drawing into the back buffer.
  void DrawWallpaper();
  void FillBackground();
  void DrawTitle(const wchar_t* text, bool showMode);
  void DrawRow(int row, const wchar_t* text, int iconType);
  void DrawCentreText(const wchar_t* text);
  void SetSoftKeys(int leftId, int rightId);
  void DrawSoftKeys(bool leftPressed, bool rightPressed);
  void FlashSoftKey(bool right);
  void DrawHeader(bool forcePhone);
  void DrawMusicButtons();
  void FlashMusicButton(int n);
  void DrawSearchBox();
  // Invalidates the window without erasing: the next paint copies the back buffer.
  void Present();
  CDC* BufferDC() { return buffer_.GetDC(); }

  // ---- The edit and the keyboard.
  void ShowEdit(bool show, bool keyboard);
  void ShowKeyboard();
  void HideKeyboard();
  void PlaceEdit(bool searchRow);
  CPhoneEdit& Edit() { return edit_; }
  bool EditShown() const { return editShown_; }
  std::wstring EditText() const;
  void SetEditText(const std::wstring& text);
  void EditBackspace();
  CFont& NormalFont() { return normalFont_; }
  CFont& LargeFont() { return largeFont_; }
  CMultiTapInput& MultiTap() { return multiTap_; }

  // ---- Sounds.
  void PlayRing(const std::wstring& name, bool sms, bool repeat);
  void StopRing();
  void PlayKeyTone(int kind);
  void LoadToneList(bool sms);
  const std::wstring* GetToneName(int index) const;
  int GetToneCount() const { return static_cast<int>(tones_.size()); }

  // ---- Settings.
  void LoadSettings();
  void SaveSettings();
  void SetColourScheme(int index);
  PHONE_SETTINGS& Settings() { return settings_; }
  CWallpaperList& Wallpapers() { return wallpapers_; }
  COLORREF TextColour() const { return textColour_; }
  COLORREF BackColour() const { return backColour_; }

  // ---- The list model.
  int selectedRow = 0;
  int topRow = 0;
  int rowCount = 0;
  int visibleRows = kRows;
  // Keeps the top row where the selected row and the count allow: no empty first page.
  void ClampTopRow();

  // Set when a call showed a window that was hidden; the window hides again after the call.
  bool rehide = false;
  int missedCalls = 0;
  int unreadMessages = 0;
  std::wstring callerNumber;
  std::wstring callerName;
  int callerType = -1;

  CBtPhone& Engine() { return engine_; }
  CStateMachine& Machine() { return machine_; }
  CPhoneStates& States() { return *states_; }
  IPhoneHost& Host() { return host_; }
  vemo::Clock& GetClock() { return clock_; }
  HWND MainWindow() const { return mainWindow_; }
  const std::wstring& HomePath() const { return homePath_; }
  int LeftLabel() const { return leftLabel_; }
  int RightLabel() const { return rightLabel_; }
  bool KeypadTyping() const { return keypadTyping_; }
  void SetKeypadTyping(bool on) { keypadTyping_ = on; }

  static const CMessageMap& GetThisMessageMap();
  const CMessageMap& GetMessageMap() const override { return GetThisMessageMap(); }
  BOOL OnCommand(WPARAM wparam, LPARAM lparam) override;

 protected:
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT type);

 private:
  void ShowMainWindow();
  void OnReconnectTick();
  void OnCallerTimeout();
  void OnDownloadWatchdog();
  void GiveUpDownload();
  void SetDigitsMode();
  void DrawSoftKey(const RECT& area, int id, bool pressed);
  void DrawMusicButton(CDC& dc, int n, bool pressed);
  void DrawHandset(CDC& dc, int x, int y);
  void DrawEnvelope(CDC& dc, int x, int y);
  void DrawBluetoothLogo(CDC& dc);
  void DrawRowIcon(CDC& dc, int iconType, const RECT& row);
  std::wstring ToneFolder(bool sms) const;

  IPhoneHost& host_;
  IPhoneSounds& sounds_;
  std::wstring homePath_;
  vemo::Clock& clock_;
  CBtPhone engine_;
  CStateMachine machine_;
  std::unique_ptr<CPhoneStates> states_;
  CMultiTapInput multiTap_;
  HWND mainWindow_ = nullptr;

  CMemSurface buffer_;
  CFont largeFont_;
  CFont normalFont_;
  COLORREF textColour_ = 0;
  COLORREF backColour_ = 0;
  int leftLabel_ = -1;
  int rightLabel_ = -1;
  bool leftEnabled_ = false;

  CPhoneEdit edit_;
  bool editShown_ = false;
  bool keypadTyping_ = false;

  PHONE_SETTINGS settings_;
  int ringHandle_ = -1;
  std::vector<std::wstring> tones_;
  CWallpaperList wallpapers_;
  std::vector<CALL_GROUP> groups_;
  CCallerIndex callers_;

  DWORD lastTouch_ = 0;
  bool touched_ = false;
  int reconnectTicks_ = 0;
  DWORD watchdogStart_ = 0;
};
