/*
 * Stores what is sent to the host in vectors and its parameters in maps, all behind one mutex, so
 * that one thread can post while another reads. The readers return copies, which stay valid while
 * more arrives. PostEvent appends and then wakes WaitForEvent, which counts the stored events
 * again. The clock stands outside the mutex and is moved on by Sleep.
 */
#include "support/fake_phone_host.h"

#include <base/strings.h>

#include <algorithm>
#include <thread>

FakePhoneHost::FakePhoneHost(std::filesystem::path profile) : profile_(std::move(profile)) {
  // Uses the member, because the parameter has been moved from.
  std::filesystem::create_directories(profile_);
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 3;
  t.wDay = 14;
  t.wHour = 9;
  t.wMinute = 30;
  // A fixed start, 2026-03-14 09:30, keeps results that depend on the time repeatable.
  clock.SetSystemTime(t);
}

void FakePhoneHost::PostEvent(HWND, int code, LPARAM data) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(PostedEvent{code, data});
  }
  // The event is stored before the notification, so a woken waiter finds it; notifying after the
  // unlock spares that waiter from blocking on the mutex.
  posted_.notify_all();
}

void FakePhoneHost::ShowMessageBox(HWND, const std::wstring& text) {
  std::lock_guard lock(mutex_);
  boxes_.push_back(text);
}

int FakePhoneHost::GetIntParam(const wchar_t* name, int defaultValue) {
  std::lock_guard lock(mutex_);
  // Looks up with find, as operator[] would add the name and make HasParam true after a mere read.
  auto it = ints_.find(name);
  return it == ints_.end() ? defaultValue : it->second;
}

void FakePhoneHost::SaveIntParam(const wchar_t* name, int value) {
  std::lock_guard lock(mutex_);
  ints_[name] = value;
}

std::wstring FakePhoneHost::GetStrParam(const wchar_t* name, const wchar_t* defaultValue) {
  std::lock_guard lock(mutex_);
  auto it = strings_.find(name);
  // The default becomes a std::wstring, so it must not be null when the name is absent.
  return it == strings_.end() ? defaultValue : it->second;
}

void FakePhoneHost::SendAppMsg(int, int value, DWORD code) {
  std::lock_guard lock(mutex_);
  appMessages_.emplace_back(value, code);
}

std::wstring FakePhoneHost::ProfilePath(const std::wstring& name) {
  return vemo::Utf8ToWide((profile_ / vemo::WideToUtf8(name)).string());
}

std::filesystem::path FakePhoneHost::ProfileFile(const std::wstring& name) const {
  return profile_ / vemo::WideToUtf8(name);
}

void FakePhoneHost::Sleep(DWORD milliseconds) {
  clock.Advance(milliseconds);
  // The division drops the remainder: 5 ms at a divisor of 10 waits 0 ms. The max keeps a divisor
  // of 0 from dividing by zero.
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds / std::max(sleepDivisor, 1)));
}

std::vector<PostedEvent> FakePhoneHost::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<int> FakePhoneHost::EventCodes() const {
  std::lock_guard lock(mutex_);
  std::vector<int> codes;
  for (const auto& e : events_) codes.push_back(e.code);
  return codes;
}

void FakePhoneHost::ClearEvents() {
  std::lock_guard lock(mutex_);
  events_.clear();
}

// Counts everything since the last ClearEvents, so events posted before the call satisfy it at
// once. Clear first to wait for a new one. Returns false if the count is not reached in time.
bool FakePhoneHost::WaitForEvent(int code, std::chrono::milliseconds timeout, std::size_t count) const {
  std::unique_lock lock(mutex_);
  return posted_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(),
                                                  [code](const PostedEvent& e) { return e.code == code; })) >= count;
  });
}

std::vector<std::wstring> FakePhoneHost::MessageBoxes() const {
  std::lock_guard lock(mutex_);
  return boxes_;
}

std::vector<std::pair<int, DWORD>> FakePhoneHost::AppMessages() const {
  std::lock_guard lock(mutex_);
  return appMessages_;
}

bool FakePhoneHost::HasParam(const std::wstring& name) const {
  std::lock_guard lock(mutex_);
  // Sees integer parameters only; names set through SetStrParam are not found.
  return ints_.count(name) != 0;
}

void FakePhoneHost::SetParam(const std::wstring& name, int value) {
  std::lock_guard lock(mutex_);
  ints_[name] = value;
}

void FakePhoneHost::SetStrParam(const std::wstring& name, const std::wstring& value) {
  std::lock_guard lock(mutex_);
  strings_[name] = value;
}
