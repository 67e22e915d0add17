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
constexpr DWORD kTouchGuardMs = 101;
constexpr UINT kRefreshMs = 10000;

// Edit windows keep the multi-tap mode at this long index (16 + mode); nothing reads it back.
constexpr int kEditModeSlot = 4;

}  // namespace

CPhoneView::CPhoneView(IPhoneHost& host, IPhoneSounds& sounds, std::wstring homePath, vemo::Clock& clock,
                       std::function<void(const std::wstring&)> log)
    : host_(host),
      sounds_(sounds),
      homePath_(std::move(homePath)),
      clock_(clock),
      engine_(host),
      machine_(std::move(log)),
      states_(std::make_unique<CPhoneStates>(*this)),
      multiTap_(clock) {
  largeFont_.CreateFont(52, 14, 0, 0, 600, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
  normalFont_.CreateFont(42, 14, 0, 0, 600, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, FF_SWISS, L"Arial");
}

CPhoneView::~CPhoneView() {
  StopRing();
  if (buffer_.GetWidth() > 0) SaveSettings();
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

void CPhoneView::StartUp(HWND mainWindow) {
  mainWindow_ = mainWindow;
  MoveWindow(kLeft, kTop, kWidth, kHeight);
  engine_.SetNotifyWindow(mainWindow);

  CClientDC dc(this);
  buffer_.Create(&dc, kWidth, kHeight);
  buffer_.GetDC()->SetBkMode(TRANSPARENT);

  LoadSettings();
  wallpapers_.Enumerate(&dc, homePath_);
  wallpapers_.Load(settings_.wallpaper);
  SetColourScheme(settings_.colourScheme);
  missedCalls = engine_.GetCallListTotal(CALL_LIST_MISSED);

  edit_.Create(WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, kEditListArea, this, kEditId);
  edit_.ShowWindow(SW_HIDE);
  SipHideIM();
  keypadTyping_ = false;
  multiTap_.SetLanguage(CVemoSkins::GetLanguage());

  SetTimer(TIMER_PHONE_REFRESH, kRefreshMs);
  SetTimer(TIMER_MESSAGE_POLL, 1000);
  machine_.SetState(states_->initializing());
}

bool CPhoneView::IsSubScreen() const {
  const CState* current = machine_.Current();
  return current && current != states_->main() && current != states_->failure();
}

void CPhoneView::OnLanguageChanged() {
  multiTap_.SetLanguage(CVemoSkins::GetLanguage());
  RedrawState();
}

void CPhoneView::RedrawState() {
  if (CState* current = machine_.Current()) current->Draw();
}

void CPhoneView::Present() {
  if (GetSafeHwnd()) InvalidateRect(nullptr, FALSE);
}

void CPhoneView::OnPaint() {
  CPaintDC dc(this);
  dc.BitBlt(0, 0, kWidth, kHeight, buffer_.GetDC(), 0, 0, SRCCOPY);
}

BOOL CPhoneView::OnEraseBkgnd(CDC*) { return TRUE; }

HBRUSH CPhoneView::OnCtlColor(CDC* dc, CWnd* wnd, UINT type) {
  if (wnd && wnd->GetSafeHwnd() == edit_.GetSafeHwnd()) return edit_.CtlColor(dc);
  return CWnd::OnCtlColor(dc, wnd, type);
}

BOOL CPhoneView::OnCommand(WPARAM wparam, LPARAM lparam) {
  if (LOWORD(wparam) == kEditId && HIWORD(wparam) == EN_CHANGE) {
    OnEditChange();
    return TRUE;
  }
  return CWnd::OnCommand(wparam, lparam);
}

// ---- Input.

void CPhoneView::OnKey(int code) {
  if (code == PHONE_KEY_SOFT_LEFT && !leftEnabled_) return;
  PlayKeyTone(0);
  machine_.Dispatch(PHONE_EVENT_KEY, code);
}

void CPhoneView::SetDigitsMode() {
  if (multiTap_.GetMode() != MULTITAP_MODE_DIGITS) {
    multiTap_.SetMode(MULTITAP_MODE_DIGITS);
    if (edit_.GetSafeHwnd()) ::SetWindowLongPtr(edit_.GetSafeHwnd(), kEditModeSlot, 16);
  }
}

void CPhoneView::OnKeypad(int key) {
  if (key >= 4 && key <= 13) {
    PlayKeyTone(10 + key - 4);
  } else if (key == 14) {
    PlayKeyTone(20);
  } else if (key == 15) {
    PlayKeyTone(21);
  } else {
    PlayKeyTone(0);
  }

  if (key == PHONE_KEY_CALL || key == PHONE_KEY_HANGUP) {
    machine_.Dispatch(PHONE_EVENT_KEY, key);
    return;
  }
  if (key == PHONE_KEY_UP || key == PHONE_KEY_DOWN) {
    if (rowCount <= 0) {
      // In an edit screen the arrows move the caret; they never reach the screen as keys.
      if (editShown_ && !(edit_.GetStyle() & ES_READONLY)) {
        edit_.SendMessage(WM_KEYDOWN, key == PHONE_KEY_UP ? VK_LEFT : VK_RIGHT, 0);
        edit_.SetFocus();
      }
      return;
    }
    if (key == PHONE_KEY_UP) {
      --selectedRow;
      if (selectedRow < topRow) --topRow;
      if (selectedRow < 0) {
        selectedRow = rowCount - 1;
        topRow = std::max(0, rowCount - visibleRows);
      }
    } else {
      ++selectedRow;
      if (selectedRow - topRow >= visibleRows) ++topRow;
      if (selectedRow >= rowCount) selectedRow = topRow = 0;
    }
    SendListEvent();
    return;
  }

  wchar_t character = 0;
  if (key >= 4 && key <= 13) character = static_cast<wchar_t>(L'0' + key - 4);
  if (key == 14) character = L'*';
  if (key == 15) character = L'#';
  if (!character) return;
  if (editShown_ && keypadTyping_) {
    if (character == L'#') {
      const int mode = multiTap_.NextMode();
      ::SetWindowLongPtr(edit_.GetSafeHwnd(), kEditModeSlot, 16 + mode);
      RedrawState();
    } else {
      multiTap_.TypeKey(edit_.GetSafeHwnd(), character);
      edit_.SetFocus();
    }
    return;
  }
  SetDigitsMode();
  machine_.Dispatch(PHONE_EVENT_KEY, character);
}

void CPhoneView::OnLButtonDown(UINT flags, CPoint point) {
  const DWORD now = clock_.TickCount();
  if (touched_ && now - lastTouch_ < kTouchGuardMs) return;
  touched_ = true;
  lastTouch_ = now;

  bool handled = false;
  if (machine_.Current() == states_->phoneMusic() && point.y >= 150 && point.y < 250 && point.x >= 0 && point.x < 400) {
    // Buttons left to right: previous, play/pause, stop, next.
    constexpr int kCodes[] = {PHONE_KEY_MUSIC_PREV, PHONE_KEY_MUSIC_PLAY, PHONE_KEY_MUSIC_STOP, PHONE_KEY_MUSIC_NEXT};
    const int button = point.x / 100;
    FlashMusicButton(button);
    machine_.Dispatch(PHONE_EVENT_KEY, kCodes[button]);
    handled = true;
  }
  if (!handled && point.y >= 52 && point.y < 52 + 52 * kRows && point.x >= 3 && point.x < 397) {
    const int row = (point.y - 52) / 52;
    if (row < rowCount - topRow) {
      PlayKeyTone(0);
      if (topRow + row == selectedRow && (leftLabel_ == 207 || leftLabel_ == 45) && leftEnabled_) {
        machine_.Dispatch(PHONE_EVENT_KEY, PHONE_KEY_SOFT_LEFT);
      } else {
        selectedRow = topRow + row;
        SendListEvent();
      }
    }
    handled = true;
  }
  if (!handled && point.y >= 318) {
    if (point.x < 190 && leftEnabled_) {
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
  machine_.Dispatch(PHONE_EVENT_EDIT, 0);
  RedrawState();
}

void CPhoneView::SendListEvent() { machine_.Dispatch(PHONE_EVENT_LIST, selectedRow); }

void CPhoneView::ClampTopRow() {
  if (rowCount <= 0) {
    selectedRow = topRow = 0;
    return;
  }
  selectedRow = std::clamp(selectedRow, 0, rowCount - 1);
  topRow = std::clamp(topRow, std::max(0, selectedRow - visibleRows + 1), selectedRow);
  topRow = std::min(topRow, std::max(0, rowCount - visibleRows));
}

// ---- The edit and the keyboard.

void CPhoneView::ShowEdit(bool show, bool keyboard) {
  if (!show) {
    edit_.ShowWindow(SW_HIDE);
    editShown_ = false;
    HideKeyboard();
    return;
  }
  const int length = edit_.GetWindowTextLength();
  edit_.SetSel(length, length);
  edit_.ScrollCaret();
  edit_.ShowWindow(SW_SHOW);
  editShown_ = true;
  if (keyboard) {
    ShowKeyboard();
  } else {
    SipHideIM();
    keypadTyping_ = false;
  }
  edit_.SetFocus();
}

void CPhoneView::ShowKeyboard() {
  SipShowCorrectIM(CVemoSkins::GetLanguage());
  keypadTyping_ = true;
}

void CPhoneView::HideKeyboard() {
  SipHideIM();
  keypadTyping_ = false;
}

void CPhoneView::PlaceEdit(bool searchRow) {
  if (searchRow) {
    const int top = 52 + 52 * 4;
    edit_.MoveWindow(3 + 52 + 5, top + 5, 397 - (3 + 52) - 10, 52 - 10);
    visibleRows = 4;
  } else {
    edit_.MoveWindow(kEditListArea.left, kEditListArea.top, kEditListArea.right - kEditListArea.left,
                     kEditListArea.bottom - kEditListArea.top);
    visibleRows = kRows;
  }
}

std::wstring CPhoneView::EditText() const {
  const int length = edit_.GetWindowTextLength();
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  edit_.GetWindowText(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void CPhoneView::SetEditText(const std::wstring& text) { edit_.SetWindowText(text.c_str()); }

void CPhoneView::EditBackspace() {
  edit_.SendMessage(WM_CHAR, VK_BACK, 0);
  edit_.SetFocus();
}

// ---- Sounds.

std::wstring CPhoneView::ToneFolder(bool sms) const {
  return homePath_ + (sms ? L"\\Telephone\\Tone\\Sms" : L"\\Telephone\\Tone\\Ring");
}

void CPhoneView::PlayRing(const std::wstring& name, bool sms, bool repeat) {
  StopRing();
  const int handle = sounds_.PlayAudio(ToneFolder(sms) + L"\\" + name + L".wav", repeat ? 1 : 0);
  ringHandle_ = handle > 0 ? handle : -1;
}

void CPhoneView::StopRing() {
  if (ringHandle_ != -1) sounds_.Stop(ringHandle_);
  ringHandle_ = -1;
}

void CPhoneView::PlayKeyTone(int kind) {
  if (settings_.silent || !settings_.keyTones) return;
  const std::wstring folder = homePath_ + L"\\Telephone\\Tone\\Dtmf\\";
  std::wstring file;
  if (kind == 0) file = L"latched.wav";
  if (kind >= 10 && kind <= 19) file = L"DTMF_" + std::to_wstring(kind - 10) + L".wav";
  if (kind == 20) file = L"DTMF_Star.wav";
  if (kind == 21) file = L"DTMF_Sharp.wav";
  if (!file.empty()) sounds_.PlayTone(folder + file);
}

void CPhoneView::LoadToneList(bool sms) { tones_ = SortedNamesWithExtension(ToneFolder(sms), L".wav"); }

const std::wstring* CPhoneView::GetToneName(int index) const {
  if (index < 0 || index >= GetToneCount()) return nullptr;
  return &tones_[static_cast<std::size_t>(index)];
}

// ---- Settings.

void CPhoneView::LoadSettings() {
  LoadPhoneSettings(host_.ProfilePath(L"CellPhone.ini"), settings_);
  if (settings_.colourScheme < 0 || settings_.colourScheme >= kColourSchemeCount) settings_.colourScheme = 0;
}

void CPhoneView::SaveSettings() { SavePhoneSettings(host_.ProfilePath(L"CellPhone.ini"), settings_); }

void CPhoneView::SetColourScheme(int index) {
  struct Scheme {
    COLORREF text;
    COLORREF back;
  };
  constexpr Scheme kSchemes[kColourSchemeCount] = {
      {0x5A3602, 0xD6BE8E}, {0x006600, 0xCCFFCD}, {0x00009A, 0x66CCFF}, {0xC800C8, 0xFFCCFF}, {0x323232, 0xCADFB9},
  };
  if (index < 0 || index >= kColourSchemeCount) index = 0;
  textColour_ = kSchemes[index].text;
  backColour_ = kSchemes[index].back;
  edit_.SetColours(backColour_, textColour_);
}
