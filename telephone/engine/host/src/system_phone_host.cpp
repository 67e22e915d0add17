/*
 * Connects the engine to the running program: most methods forward to the core, the skins or
 * Win32. Message box texts take a longer path: ShowMessageBox stores the text under a new id and
 * posts only the id, and the window trades it for the text through TakeMessageText. The mutex
 * guards that list and the id counter, as the two calls may come from different threads.
 */
#include <telephone/phone_types.h>
#include <telephone/system_phone_host.h>

#include <core/vemocore.h>
#include <skins/vemo_skins.h>
#include <win/queue.h>

#include <algorithm>
#include <cwchar>

void CSystemPhoneHost::PostEvent(HWND window, int code, LPARAM data) {
  // PostMessage with a null window would post to the calling thread's own queue, so the event is
  // dropped instead.
  if (window) PostMessage(window, WM_PHONE_EVENT, static_cast<WPARAM>(code), data);
}

void CSystemPhoneHost::ShowMessageBox(HWND window, const std::wstring& text) {
  if (!window) return;
  LPARAM id = 0;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    texts_.emplace_back(id, text);
    // Keeps at most 8 untaken texts, so a window that never collects them cannot grow the list.
    // Storing id 9 with 1 to 8 still waiting drops id 1, and taking id 1 then gives an empty
    // string.
    if (texts_.size() > 8) texts_.erase(texts_.begin());
  }
  PostMessage(window, WM_PHONE_MESSAGE_BOX, 0, id);
}

std::wstring CSystemPhoneHost::TakeMessageText(LPARAM id) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(texts_.begin(), texts_.end(), [id](const auto& t) { return t.first == id; });
  if (it == texts_.end()) return {};
  std::wstring text = std::move(it->second);
  // Erased once taken, so a second call with the same id returns an empty string.
  texts_.erase(it);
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
  std::wstring text(PARAM_TEXT_CHARS, L'\0');
  CVemoCore::GetStrParam(name, text.data(), static_cast<int>(text.size()), defaultValue);
  // Cuts the fixed-size buffer at its first zero; otherwise the string would keep its full length
  // with trailing zeros.
  text.resize(std::wcslen(text.c_str()));
  return text;
}

void CSystemPhoneHost::SendAppMsg(int appId, int value, DWORD code) { CVemoCore::SendAppMsg(appId, value, code); }

std::wstring CSystemPhoneHost::SkinText(int id) { return CVemoSkins::GetString(id); }

int CSystemPhoneHost::Language() { return CVemoSkins::GetLanguage(); }

std::wstring CSystemPhoneHost::ProfilePath(const std::wstring& name) {
  wchar_t path[MAX_PATH] = {};
  CVemoCore::GetPath(path, MAX_PATH, name.c_str(), 0);
  return path;
}

void CSystemPhoneHost::Sleep(DWORD milliseconds) { ::Sleep(milliseconds); }

vemo::Clock& CSystemPhoneHost::GetClock() { return vemo::GetSystemClock(); }
