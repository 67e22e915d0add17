/*
 * Connects the phone to the running system, mostly by passing calls on to Core, the skins, Windows
 * and the sound module. Message box texts take a longer way: ShowMessageBox queues the text and
 * posts a message, and TakeMessageBoxText later fetches it. A mutex guards that queue, so the two
 * may run on different threads.
 */
#include "system_phone_host.h"

#include <core/vemocore.h>
#include <skins/vemo_skins.h>
#include <sound/sound.h>
#include <win/queue.h>
#include <win/window.h>

#include <array>

void CSystemPhoneHost::PostEvent(HWND window, int code, LPARAM data) {
  if (window) ::PostMessage(window, WM_PHONE_EVENT, static_cast<WPARAM>(code), data);
}

void CSystemPhoneHost::ShowMessageBox(HWND window, const std::wstring& text) {
  if (!window) return;
  {
    // The text is queued before the message is posted, so the receiver finds it. Each text has one
    // message, and texts come out in the order they went in.
    std::lock_guard lock(mutex_);
    boxes_.push_back(text);
  }
  ::PostMessage(window, WM_PHONE_MESSAGE_BOX, 0, 0);
}

std::wstring CSystemPhoneHost::TakeMessageBoxText() {
  std::lock_guard lock(mutex_);
  if (boxes_.empty()) return {};
  std::wstring text = std::move(boxes_.front());
  boxes_.pop_front();
  return text;
}

int CSystemPhoneHost::GetIntParam(const wchar_t* name, int defaultValue) {
  return CVemoCore::GetIntParam(name, defaultValue);
}

void CSystemPhoneHost::SaveIntParam(const wchar_t* name, int value) {
  CVemoCore::SetParam(name, PARAM_INT, &value, sizeof value);
  CVemoCore::SaveParams();
}

std::wstring CSystemPhoneHost::GetStrParam(const wchar_t* name, const wchar_t* defaultValue) {
  // Starts zeroed, so it reads as an empty string if nothing is written to it.
  std::array<wchar_t, PARAM_TEXT_CHARS> text{};
  CVemoCore::GetStrParam(name, text.data(), static_cast<int>(text.size()), defaultValue);
  return text.data();
}

void CSystemPhoneHost::SendAppMsg(int appId, int value, DWORD code) { CVemoCore::SendAppMsg(appId, value, code); }

std::wstring CSystemPhoneHost::SkinText(int id) {
  const wchar_t* text = CVemoSkins::GetString(id);
  // A std::wstring must not be built from a null pointer, so a missing text becomes empty.
  return text ? text : L"";
}

int CSystemPhoneHost::Language() { return CVemoSkins::GetLanguage(); }

std::wstring CSystemPhoneHost::ProfilePath(const std::wstring& name) {
  std::array<wchar_t, MAX_PATH> path{};
  CVemoCore::GetPath(path.data(), static_cast<int>(path.size()), name.c_str(), 0);
  return path.data();
}

// The leading :: is essential: without it the method would call itself.
void CSystemPhoneHost::Sleep(DWORD milliseconds) { ::Sleep(milliseconds); }

vemo::Clock& CSystemPhoneHost::GetClock() { return vemo::GetSystemClock(); }

int CSystemPhoneSounds::PlayAudio(const std::wstring& path, int repeat) { return ::PlayAudio(path.c_str(), repeat); }

int CSystemPhoneSounds::PlayTone(const std::wstring& path) { return ::PlayTone(path.c_str(), 0); }

void CSystemPhoneSounds::Stop(int handle) { ::StopAudio(handle); }
