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
  using CWnd::Create;  // the window-class form stays callable beside this class's own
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
  void SendKeyEvent(int code) { m_machine.Dispatch(PHONE_EVENT_KEY, code); }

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
  int GetCallGroupCount() const { return static_cast<int>(m_groups.size()); }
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
  CDC* BufferDC() { return m_buffer.GetDC(); }

  // ---- The edit and the keyboard.
  void ShowEdit(bool show, bool keyboard);
  void ShowKeyboard();
  void HideKeyboard();
  void PlaceEdit(bool searchRow);
  CPhoneEdit& Edit() { return m_edit; }
  bool EditShown() const { return m_bEditShown; }
  std::wstring EditText() const;
  void SetEditText(const std::wstring& text);
  void EditBackspace();
  CFont& NormalFont() { return m_fontNormal; }
  CFont& LargeFont() { return m_fontLarge; }
  CMultiTapInput& MultiTap() { return m_multiTap; }

  // ---- Sounds.
  void PlayRing(const std::wstring& name, bool sms, bool repeat);
  void StopRing();
  void PlayKeyTone(int kind);
  void LoadToneList(bool sms);
  const std::wstring* GetToneName(int index) const;
  int GetToneCount() const { return static_cast<int>(m_tones.size()); }

  // ---- Settings.
  void LoadSettings();
  void SaveSettings();
  void SetColourScheme(int index);
  PHONE_SETTINGS& Settings() { return m_settings; }
  CWallpaperList& Wallpapers() { return m_wallpapers; }
  COLORREF TextColour() const { return m_crText; }
  COLORREF BackColour() const { return m_crBack; }

  // ---- The list model.
  int m_nSelectedRow = 0;
  int m_nTopRow = 0;
  int m_nRowCount = 0;
  int m_nVisibleRows = kRows;
  // Keeps the top row where the selected row and the count allow: no empty first page.
  void ClampTopRow();

  // Set when a call showed a window that was hidden; the window hides again after the call.
  bool m_bRehide = false;
  int m_nMissedCalls = 0;
  int m_nUnreadMessages = 0;
  std::wstring m_strCallerNumber;
  std::wstring m_strCallerName;
  int m_nCallerType = -1;

  CBtPhone& Engine() { return m_engine; }
  CStateMachine& Machine() { return m_machine; }
  CPhoneStates& States() { return *m_pStates; }
  IPhoneHost& Host() { return m_host; }
  vemo::Clock& GetClock() { return m_clock; }
  HWND MainWindow() const { return m_hMainWindow; }
  const std::wstring& HomePath() const { return m_strHomePath; }
  int LeftLabel() const { return m_nLeftLabel; }
  int RightLabel() const { return m_nRightLabel; }
  bool KeypadTyping() const { return m_bKeypadTyping; }
  void SetKeypadTyping(bool on) { m_bKeypadTyping = on; }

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

  IPhoneHost& m_host;
  IPhoneSounds& m_sounds;
  std::wstring m_strHomePath;
  vemo::Clock& m_clock;
  CBtPhone m_engine;
  CStateMachine m_machine;
  std::unique_ptr<CPhoneStates> m_pStates;
  CMultiTapInput m_multiTap;
  HWND m_hMainWindow = nullptr;

  CMemSurface m_buffer;
  CFont m_fontLarge;
  CFont m_fontNormal;
  COLORREF m_crText = 0;
  COLORREF m_crBack = 0;
  int m_nLeftLabel = -1;
  int m_nRightLabel = -1;
  bool m_bLeftEnabled = false;

  CPhoneEdit m_edit;
  bool m_bEditShown = false;
  bool m_bKeypadTyping = false;

  PHONE_SETTINGS m_settings;
  int m_nRingHandle = -1;
  std::vector<std::wstring> m_tones;
  CWallpaperList m_wallpapers;
  std::vector<CALL_GROUP> m_groups;
  CCallerIndex m_callers;

  DWORD m_dwLastTouch = 0;
  bool m_bTouched = false;
  int m_nReconnectTicks = 0;
  DWORD m_dwWatchdogStart = 0;
};
