/*
 * Turns soft keys, keypad keys, touches and edit changes into events for the current screen, and
 * holds the list position, edit, ring and settings that the screens share. Screens draw into the
 * back buffer and painting just copies it, so a drawing shows after Present or a direct blit.
 * Create makes the window; StartUp must follow, since it makes the buffer, the edit and the timers
 * and enters the first state. List moves change the selection here before the screen gets the list
 * event, while digits go either into the edit or to the screen as characters.
 */
#include "phone_view.h"

#include <controls/edit.h>
#include <mfc/paintdc.h>
#include <skins/vemo_skins.h>
#include <util/sip.h>
#include <win/messages.h>

#include <algorithm>

#include "folder_names.h"
#include "phone_states.h"

namespace {

constexpr UINT kEditId = 100;
constexpr RECT kEditListArea{5, 52, 395, 321};
// A press closer than this to the last accepted one is dropped, so 100 ms is too soon and 101 ms
// passes.
constexpr DWORD kTouchGuardMs = 101;
constexpr UINT kRefreshMs = 10000;

// Edit windows keep the multi-tap mode at this long index (16 + mode); nothing reads it back.
constexpr int kEditModeSlot = 4;

}  // namespace

// Members are built in the header's order, so the screens receive *this before the multi-tap
// entry, fonts, edit and settings exist. Their constructors may keep the reference but must not
// use those members.
CPhoneView::CPhoneView(IPhoneHost& host, IPhoneSounds& sounds, std::wstring homePath, vemo::Clock& clock,
                       std::function<void(const std::wstring&)> log)
    : m_host(host),
      m_sounds(sounds),
      m_strHomePath(std::move(homePath)),
      m_clock(clock),
      m_engine(host),
      m_machine(std::move(log)),
      m_pStates(std::make_unique<CPhoneStates>(*this)),
      m_multiTap(clock) {
  m_fontLarge.CreateFont(52, 14, 0, 0, 600, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
  m_fontNormal.CreateFont(42, 14, 0, 0, 600, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
}

CPhoneView::~CPhoneView() {
  StopRing();
  // The buffer gets its size in StartUp, just before the settings are read. Without this test, a
  // view that was never started would write default settings over the stored ones.
  if (m_buffer.GetWidth() > 0) SaveSettings();
}

const CMessageMap& CPhoneView::GetThisMessageMap() {
  static const CMessageMap map{&CWnd::GetThisMessageMap(),
                               {
                                   On::Paint<&CPhoneView::OnPaint>(),
                                   On::EraseBkgnd<&CPhoneView::OnEraseBkgnd>(),
                                   On::LButtonDown<&CPhoneView::OnLButtonDown>(),
                                   On::Timer<&CPhoneView::OnTimer>(),
                                   On::CtlColor<&CPhoneView::OnCtlColor>(),
                               }};
  return map;
}

BOOL CPhoneView::Create(CWnd* parent, UINT id) {
  return CWnd::Create(nullptr, L"PhoneView", WS_CHILD | WS_VISIBLE, {kLeft, kTop, kLeft + kWidth, kTop + kHeight},
                      parent, id);
}

// The order matters: the wallpaper and colour scheme come from the loaded settings, and the
// wallpaper list must be enumerated before one is loaded from it.
void CPhoneView::StartUp(HWND mainWindow) {
  m_hMainWindow = mainWindow;
  MoveWindow(kLeft, kTop, kWidth, kHeight);
  m_engine.SetNotifyWindow(mainWindow);

  CClientDC dc(this);
  m_buffer.Create(&dc, kWidth, kHeight);
  m_buffer.GetDC()->SetBkMode(TRANSPARENT);

  LoadSettings();
  m_wallpapers.Enumerate(&dc, m_strHomePath);
  m_wallpapers.Load(m_settings.wallpaper);
  // This runs before the edit has a window, so the edit's SetColours has to work without one.
  SetColourScheme(m_settings.colourScheme);
  m_nMissedCalls = m_engine.GetCallListTotal(CALL_LIST_MISSED);

  m_edit.Create(WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, kEditListArea, this, kEditId);
  m_edit.ShowWindow(SW_HIDE);
  SipHideIM();
  m_bKeypadTyping = false;
  m_multiTap.SetLanguage(CVemoSkins::GetLanguage());

  SetTimer(TIMER_PHONE_REFRESH, kRefreshMs);
  SetTimer(TIMER_MESSAGE_POLL, 1000);
  // Entered last, so that the first screen finds the buffer, colours, edit, language and timers in
  // place.
  m_machine.SetState(m_pStates->initializing());
}

// False before the first state is set, and on the main and failure screens.
bool CPhoneView::IsSubScreen() const {
  const CState* current = m_machine.Current();
  return current && current != m_pStates->main() && current != m_pStates->failure();
}

void CPhoneView::OnLanguageChanged() {
  m_multiTap.SetLanguage(CVemoSkins::GetLanguage());
  RedrawState();
}

void CPhoneView::RedrawState() {
  if (CState* current = m_machine.Current()) current->Draw();
}

void CPhoneView::Present() {
  if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

void CPhoneView::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kWidth, kHeight, m_buffer.GetDC(), 0, 0, SRCCOPY);
}

// Reporting the background as erased avoids flicker; OnPaint covers the whole 400x370 area anyway.
BOOL CPhoneView::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CPhoneView::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  // An edit asks its parent for its colours, so the request arrives here and is passed back to the
  // edit's own handler.
  if (wnd && wnd->GetSafeHwnd() == m_edit.GetSafeHwnd()) return m_edit.CtlColor(dc);
  return CWnd::OnCtlColor(dc, wnd, type);
}

BOOL CPhoneView::OnCommand(WPARAM wparam, LPARAM lparam) {
  // The low word holds the control's id and the high word its notification code.
  if (LOWORD(wparam) == kEditId && HIWORD(wparam) == EN_CHANGE) {
    OnEditChange();
    return TRUE;
  }
  return CWnd::OnCommand(wparam, lparam);
}

// ---- Input.

void CPhoneView::OnKey(int code) {
  // With a negative left label the key is swallowed before the tone, so a disabled key stays
  // silent.
  if (code == PHONE_KEY_SOFT_LEFT && !m_bLeftEnabled) return;
  PlayKeyTone(0);
  m_machine.Dispatch(PHONE_EVENT_KEY, code);
}

void CPhoneView::SetDigitsMode() {
  if (m_multiTap.GetMode() != MULTITAP_MODE_DIGITS) {
    m_multiTap.SetMode(MULTITAP_MODE_DIGITS);
    if (m_edit.GetSafeHwnd()) ::SetWindowLongPtr(m_edit.GetSafeHwnd(), kEditModeSlot, 16);
  }
}

void CPhoneView::OnKeypad(int key) {
  // Codes 4 to 13 are the digits 0 to 9, 14 is the star and 15 the hash. Key 9 gives tone kind 15,
  // which plays DTMF_5.wav, and further down the character '5'.
  if (key >= 4 && key <= 13) {
    PlayKeyTone(10 + key - 4);
  } else if (key == 14) {
    PlayKeyTone(20);
  } else if (key == 15) {
    PlayKeyTone(21);
  } else {
    PlayKeyTone(0);
  }

  // These two reach the screen even while the edit is taking text.
  if (key == PHONE_KEY_CALL || key == PHONE_KEY_HANGUP) {
    m_machine.Dispatch(PHONE_EVENT_KEY, key);
    return;
  }
  if (key == PHONE_KEY_UP || key == PHONE_KEY_DOWN) {
    if (m_nRowCount <= 0) {
      // In an edit screen the arrows move the caret; they never reach the screen as keys.
      if (m_bEditShown && !(m_edit.GetStyle() & ES_READONLY)) {
        m_edit.SendMessage(WM_KEYDOWN, key == PHONE_KEY_UP ? VK_LEFT : VK_RIGHT, 0);
        m_edit.SetFocus();
      }
      return;
    }
    // The selection wraps at both ends. With 12 rows and 5 visible, up from row 0 selects row 11
    // with top row 7; down from row 11 returns both to 0. The wrap comes after the scroll step
    // because it overwrites the top row that step may have pushed out of range.
    if (key == PHONE_KEY_UP) {
      --m_nSelectedRow;
      if (m_nSelectedRow < m_nTopRow) --m_nTopRow;
      if (m_nSelectedRow < 0) {
        m_nSelectedRow = m_nRowCount - 1;
        m_nTopRow = std::max(0, m_nRowCount - m_nVisibleRows);
      }
    } else {
      ++m_nSelectedRow;
      if (m_nSelectedRow - m_nTopRow >= m_nVisibleRows) ++m_nTopRow;
      if (m_nSelectedRow >= m_nRowCount) m_nSelectedRow = m_nTopRow = 0;
    }
    SendListEvent();
    return;
  }

  wchar_t character = 0;
  if (key >= 4 && key <= 13) character = static_cast<wchar_t>(L'0' + key - 4);
  if (key == 14) character = L'*';
  if (key == 15) character = L'#';
  // Keys without a character end here, having made their sound.
  if (!character) return;
  // While typing, the hash changes the input mode and is not entered; the redraw lets the screen
  // show the new mode.
  if (m_bEditShown && m_bKeypadTyping) {
    if (character == L'#') {
      const int mode = m_multiTap.NextMode();
      ::SetWindowLongPtr(m_edit.GetSafeHwnd(), kEditModeSlot, 16 + mode);
      RedrawState();
    } else {
      m_multiTap.TypeKey(m_edit.GetSafeHwnd(), character);
      m_edit.SetFocus();
    }
    return;
  }
  // Outside typing the character itself is the key event's code, so screens receive '5' here and
  // not key code 9.
  SetDigitsMode();
  m_machine.Dispatch(PHONE_EVENT_KEY, character);
}

void CPhoneView::OnLButtonDown(UINT flags, CPoint point) {
  const DWORD now = m_clock.TickCount();
  // The unsigned difference stays right when the tick count wraps. m_bTouched lets the first press
  // through even if the tick count is still below the guard time.
  if (m_bTouched && now - m_dwLastTouch < kTouchGuardMs) return;
  m_bTouched = true;
  m_dwLastTouch = now;

  bool handled = false;
  // This band overlaps the list rows, so handled keeps a music press from also selecting a row. At
  // x = 250 the button is 2, stop.
  if (m_machine.Current() == m_pStates->phoneMusic() && point.y >= 150 && point.y < 250 && point.x >= 0 &&
      point.x < 400) {
    // Buttons left to right: previous, play/pause, stop, next.
    constexpr int kCodes[] = {PHONE_KEY_MUSIC_PREV, PHONE_KEY_MUSIC_PLAY, PHONE_KEY_MUSIC_STOP, PHONE_KEY_MUSIC_NEXT};
    const int button = point.x / 100;
    FlashMusicButton(button);
    m_machine.Dispatch(PHONE_EVENT_KEY, kCodes[button]);
    handled = true;
  }
  if (!handled && point.y >= 52 && point.y < 52 + 52 * kRows && point.x >= 3 && point.x < 397) {
    const int row = (point.y - 52) / 52;
    // Presses below the last filled row are ignored.
    if (row < m_nRowCount - m_nTopRow) {
      PlayKeyTone(0);
      // Pressing the selected row again acts as the left soft key, but just under these two
      // labels. It dispatches directly because OnKey would play a second tone.
      if (m_nTopRow + row == m_nSelectedRow && (m_nLeftLabel == 207 || m_nLeftLabel == 45) && m_bLeftEnabled) {
        m_machine.Dispatch(PHONE_EVENT_KEY, PHONE_KEY_SOFT_LEFT);
      } else {
        m_nSelectedRow = m_nTopRow + row;
        SendListEvent();
      }
    }
    handled = true;
  }
  if (!handled && point.y >= 318) {
    if (point.x < 190 && m_bLeftEnabled) {
      // The flash comes before the key is handled, because the screen may replace the labels in
      // response. Presses from x = 190 to 209 fall in the gap between the keys and do nothing.
      FlashSoftKey(false);
      OnKey(PHONE_KEY_SOFT_LEFT);
    } else if (point.x >= 210) {
      FlashSoftKey(true);
      OnKey(PHONE_KEY_SOFT_RIGHT);
    }
  }
  CWnd::OnLButtonDown(flags, point);
}

void CPhoneView::OnEditChange() {
  m_machine.Dispatch(PHONE_EVENT_EDIT, 0);
  RedrawState();
}

void CPhoneView::SendListEvent() { m_machine.Dispatch(PHONE_EVENT_LIST, m_nSelectedRow); }

void CPhoneView::ClampTopRow() {
  // An empty list must leave here, as the clamp below needs an upper bound of at least 0.
  if (m_nRowCount <= 0) {
    m_nSelectedRow = m_nTopRow = 0;
    return;
  }
  m_nSelectedRow = std::clamp(m_nSelectedRow, 0, m_nRowCount - 1);
  // First the selected row is brought into view, then the last page is kept full. With 9 rows, 5
  // visible, row 7 selected and top row 6, the first step allows 3 to 7 and keeps 6, and the
  // second lowers it to 4. Row 7 stays visible.
  m_nTopRow = std::clamp(m_nTopRow, std::max(0, m_nSelectedRow - m_nVisibleRows + 1), m_nSelectedRow);
  m_nTopRow = std::min(m_nTopRow, std::max(0, m_nRowCount - m_nVisibleRows));
}

// ---- The edit and the keyboard.

void CPhoneView::ShowEdit(bool show, bool keyboard) {
  if (!show) {
    m_edit.ShowWindow(SW_HIDE);
    m_bEditShown = false;
    HideKeyboard();
    return;
  }
  // The caret goes to the end, so typing continues the existing text.
  const int length = m_edit.GetWindowTextLength();
  m_edit.SetSel(length, length);
  m_edit.ScrollCaret();
  m_edit.ShowWindow(SW_SHOW);
  m_bEditShown = true;
  if (keyboard) {
    ShowKeyboard();
  } else {
    SipHideIM();
    m_bKeypadTyping = false;
  }
  m_edit.SetFocus();
}

void CPhoneView::ShowKeyboard() {
  SipShowCorrectIM(CVemoSkins::GetLanguage());
  // This flag routes digits into the shown edit; OnKeypad sends them to the screen when it is
  // clear.
  m_bKeypadTyping = true;
}

void CPhoneView::HideKeyboard() {
  SipHideIM();
  m_bKeypadTyping = false;
}

// In search mode the edit takes the fifth row, right of the square where DrawSearchBox puts the
// magnifier, and the list shrinks to four rows. The top row is not adjusted here; ClampTopRow does
// that.
void CPhoneView::PlaceEdit(bool searchRow) {
  if (searchRow) {
    const int top = 52 + 52 * 4;
    m_edit.MoveWindow(3 + 52 + 5, top + 5, 397 - (3 + 52) - 10, 52 - 10);
    m_nVisibleRows = 4;
  } else {
    m_edit.MoveWindow(kEditListArea.left, kEditListArea.top, kEditListArea.right - kEditListArea.left,
                      kEditListArea.bottom - kEditListArea.top);
    m_nVisibleRows = kRows;
  }
}

std::wstring CPhoneView::EditText() const {
  const int length = m_edit.GetWindowTextLength();
  // One extra character makes room for the terminator that GetWindowText writes; the resize drops
  // it again.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  m_edit.GetWindowText(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void CPhoneView::SetEditText(const std::wstring& text) { m_edit.SetWindowText(text.c_str()); }

void CPhoneView::EditBackspace() {
  // Sent as a typed character, so the edit deletes its selection or the character before the caret
  // by itself.
  m_edit.SendMessage(WM_CHAR, VK_BACK, 0);
  m_edit.SetFocus();
}

// ---- Sounds.

std::wstring CPhoneView::ToneFolder(bool sms) const {
  return m_strHomePath + (sms ? L"\\Telephone\\Tone\\Sms" : L"\\Telephone\\Tone\\Ring");
}

void CPhoneView::PlayRing(const std::wstring& name, bool sms, bool repeat) {
  // One handle is kept, so the old ring must stop before its handle is overwritten.
  StopRing();
  const int handle = m_sounds.PlayAudio(ToneFolder(sms) + L"\\" + name + L".wav", repeat ? 1 : 0);
  m_nRingHandle = handle > 0 ? handle : -1;
}

// May be called with nothing playing; -1 marks that state.
void CPhoneView::StopRing() {
  if (m_nRingHandle != -1) m_sounds.Stop(m_nRingHandle);
  m_nRingHandle = -1;
}

// Kind 0 is the plain click, 10 to 19 the digits, 20 the star and 21 the hash; other kinds are
// silent. The silent setting overrides key tones.
void CPhoneView::PlayKeyTone(int kind) {
  if (m_settings.silent || !m_settings.keyTones) return;
  const std::wstring folder = m_strHomePath + L"\\Telephone\\Tone\\Dtmf\\";
  std::wstring file;
  if (kind == 0) file = L"latched.wav";
  if (kind >= 10 && kind <= 19) file = L"DTMF_" + std::to_wstring(kind - 10) + L".wav";
  if (kind == 20) file = L"DTMF_Star.wav";
  if (kind == 21) file = L"DTMF_Sharp.wav";
  if (!file.empty()) m_sounds.PlayTone(folder + file);
}

void CPhoneView::LoadToneList(bool sms) { m_tones = SortedNamesWithExtension(ToneFolder(sms), L".wav"); }

// The pointer refers into m_tones and goes stale when LoadToneList replaces the list.
const std::wstring* CPhoneView::GetToneName(int index) const {
  if (index < 0 || index >= GetToneCount()) return nullptr;
  return &m_tones[static_cast<std::size_t>(index)];
}

// ---- Settings.

void CPhoneView::LoadSettings() {
  LoadPhoneSettings(m_host.ProfilePath(L"CellPhone.ini"), m_settings);
  // The number comes from a file, so it is brought into range before other code reads it or
  // SaveSettings writes it back.
  if (m_settings.colourScheme < 0 || m_settings.colourScheme >= kColourSchemeCount) m_settings.colourScheme = 0;
}

void CPhoneView::SaveSettings() { SavePhoneSettings(m_host.ProfilePath(L"CellPhone.ini"), m_settings); }

// Changes the colours in use but neither the stored setting nor the screen; the caller has to
// store the index and redraw.
void CPhoneView::SetColourScheme(int index) {
  struct Scheme {
    COLORREF text;
    COLORREF back;
  };
  // COLORREF keeps red in the lowest byte: 0x00009A is a dark red, and its background 0x66CCFF has
  // red FF, green CC and blue 66.
  constexpr Scheme kSchemes[kColourSchemeCount] = {
      {0x5A3602, 0xD6BE8E}, {0x006600, 0xCCFFCD}, {0x00009A, 0x66CCFF}, {0xC800C8, 0xFFCCFF}, {0x323232, 0xCADFB9},
  };
  if (index < 0 || index >= kColourSchemeCount) index = 0;
  m_crText = kSchemes[index].text;
  m_crBack = kSchemes[index].back;
  m_edit.SetColours(m_crBack, m_crText);
}
