/*
 * Joins the Bluetooth module, the phone's AT command port, the contact book, the call log and the
 * message lists behind one object. Start opens the ports, waits for the module's version and loads
 * the stored data; much of what follows depends on that version and on the module kind. Frames
 * from the module reach the callback methods on the reader thread, while other callers use the
 * rest, so mutex_ guards the shared records and methods ending in Locked expect it to be held
 * already. state_ follows the call from idle through dialling, ringing or talking, and LogCallEnd
 * uses it to pick the call list.
 */
#include <telephone/bt_phone.h>
#include <telephone/vcard_entry.h>

#include "profile_file.h"

#include <base/strings.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {

constexpr int kSkinModuleMissing = 283;
constexpr int kSkinNoNumber = 315;
constexpr int kSkinNoVersion = 312;
constexpr int kSkinStartOk = 224;
constexpr int kSkinNoModule = 342;
constexpr int kPhoneAudioValue = 12;
constexpr char kOkToken[] = "\r\nOK\r\n";

// Callers pass values for the %d fields of the format; the spare zeros behind them are ignored by
// swprintf.
std::wstring Format(const wchar_t* format, int a, int b, int c, int d = 0, int e = 0, int f = 0) {
  wchar_t buffer[64];
  std::swprintf(buffer, std::size(buffer), format, a, b, c, d, e, f);
  return buffer;
}

// With L"AT+CMGD=" and 7 this gives "AT+CMGD=7" and the CR LF that ends the command.
std::wstring IntCommand(const wchar_t* prefix, int value) {
  return std::wstring(prefix) + std::to_wstring(value) + L"\r\n";
}

}  // namespace

CBtPhone::CBtPhone(IPhoneHost& host) : host_(host), at_(host), link_(host), contacts_(host.Language()) {
  // Registered in the constructor body, when the members that the callbacks work on have all been
  // constructed.
  link_.SetEngine(this);
}

CBtPhone::~CBtPhone() {
  // The ports are closed before the local contacts are written for the last time.
  Shutdown();
  SaveLocalContacts();
}

// ---- Life cycle.

int CBtPhone::Start() {
  // Local contacts are loaded before the module is looked for, so they are there even when one of
  // the error returns below is taken.
  LoadLocalContacts();
  if (!link_.IsOpen()) {
    const int opened = link_.Open(kBtPort);
    if (opened == -2) return PHONE_START_NO_MODULE;
    if (opened != 0) return PHONE_START_PORT_ERROR;
  }
  // Must succeed before the rest: it fills version_, which LoadCallLog needs to decide whether the
  // unit has a log of its own.
  if (!WaitModuleReady()) return PHONE_START_NO_VERSION;
  at_.SetNotifyWindow(notify_);
  if (!at_.IsOpen()) at_.Open(atPort_);
  link_.PurgeInput();
  CBtModule* module = link_.GetModule();
  module->SetName(host_.GetStrParam(L"bt_name", L"VM800"));
  host_.Sleep(500);
  const std::wstring pin = host_.GetStrParam(L"bt_pin", L"5807");
  std::string ascii;
  // Characters outside ASCII are left out, so the PIN that is sent can be shorter than the
  // setting.
  for (wchar_t c : pin)
    if (c > 0 && c < 0x80) ascii.push_back(static_cast<char>(c));
  module->SetPin(ascii);
  host_.Sleep(500);
  if (module->GetKind() == BT_KIND_A) {
    link_.LoadPairedList();
    // The reply packs two bytes: 0x0201 splits into 2 and 1 and sets state 7, and a first byte of
    // 4 sets idle. A failed request gives 0 and leaves the state alone.
    const int reply = module->Command(2);
    const int d0 = reply >> 8, d1 = reply & 0xFF;
    if (d0 == 2 && d1 == 1) state_.store(7);
    if (d0 == 4) state_.store(1);
  } else {
    host_.Sleep(200);
    link_.LoadPairedList();
    // The paired entries come back as events, which is why there is a pause before a reconnect
    // picks a slot from the list. No reconnect is tried if a phone is connected by then.
    module->RequestPairedList();
    host_.Sleep(200);
    if (link_.GetConnectedIndex() == -1 && module->Reconnect() == 1) reconnectStarted_.store(true);
  }
  LoadCallLog();
  // A module that is up and reports no call leaves the line idle; other programs ask for it.
  int notStarted = 0;
  // Changes the state only if it is still 0, so a state set above or by an event during the start
  // isn't overwritten.
  state_.compare_exchange_strong(notStarted, 1);
  return PHONE_START_OK;
}

// Makes up to five rounds with 200 ms between them, because a kind-B module delivers its version
// in a later event and its first answers can be 0. The module is fetched anew in each round since
// it may not be there at first. Values from 1 to 0x9FF are accepted.
int CBtPhone::WaitModuleReady() {
  for (int round = 0; round < 5; ++round) {
    CBtModule* module = link_.GetModule();
    const int v = module ? module->GetVersion() : 0;
    if (v > 0 && v < 0xA00) {
      std::lock_guard lock(mutex_);
      version_ = v;
      return 1;
    }
    host_.Sleep(200);
  }
  return 0;
}

int CBtPhone::GetVersion() {
  std::lock_guard lock(mutex_);
  return version_;
}

// A start that failed for want of a version falls to the default and has no text of its own.
std::wstring CBtPhone::GetStartErrorText(int code) {
  switch (code) {
    case PHONE_START_OK: return host_.SkinText(kSkinStartOk);
    case PHONE_START_PORT_ERROR: return L"Open COM port error";
    case PHONE_START_NO_MODULE: return host_.SkinText(kSkinNoModule);
    default: return {};
  }
}

std::wstring CBtPhone::GetVersionText() {
  const int v = GetVersion();
  if (v == 0) return host_.SkinText(kSkinNoVersion);
  // The high byte is the major and the low byte the minor number, both shown in decimal: 0x204
  // reads 2.04 and 0x210 reads 2.16.
  return Format(L"Bluetooth Software Ver: %d.%02d", v >> 8, v & 0xFF, 0);
}

void CBtPhone::SetNotifyWindow(HWND window) {
  notify_ = window;
  at_.SetNotifyWindow(window);
  link_.SetNotifyWindow(window);
}

void CBtPhone::Shutdown() {
  at_.Close();
  // The phone is disconnected while the link is still open to carry the request.
  link_.Disconnect();
  link_.Close();
}

void CBtPhone::Suspend() {
  state_.store(5);
  Shutdown();
}

int CBtPhone::Resume() {
  // Back to 0, because Start moves the state to idle only from there; left at 5, it would stay
  // suspended.
  state_.store(0);
  {
    std::lock_guard lock(mutex_);
    // Makes IsReceivedListRead answer false until the received messages have been read again.
    receivedRead_ = false;
  }
  return Start();
}

// ---- Calls.

int CBtPhone::Dial(const std::wstring& number) {
  {
    // The record is filled before the module is asked, so it is ready whenever the call ends. It
    // keeps 20 characters of the number, while the module gets the whole string.
    std::lock_guard lock(mutex_);
    current_.number = number.substr(0, 20);
    current_.time = FormatNow(false);
  }
  CBtModule* module = link_.GetModule();
  if (!module || !module->Dial(number)) return 0;
  // State 3 is set once the module has accepted the request; LogCallEnd then files the call as
  // dialled.
  state_.store(3);
  return 1;
}

int CBtPhone::Answer() {
  CBtModule* module = link_.GetModule();
  if (module && module->Answer()) {
    MarkCallActive();
    return 1;
  }
  // A failed answer puts the line back to idle with no call timed, so a later LogCallEnd files
  // nothing for it.
  callStart_ = 0;
  state_.store(1);
  return 0;
}

int CBtPhone::HangUp() {
  if (CBtModule* module = link_.GetModule()) module->HangUp();
  return 1;
}

void CBtPhone::Reject() {
  if (GetModuleKind() == BT_KIND_B) link_.GetModule()->Command(2);
}

int CBtPhone::SendDtmf(wchar_t character) {
  CBtModule* module = link_.GetModule();
  return module ? module->SendDtmf(character) : 0;
}

// Starts the call clock and sets state 2, which LogCallEnd files as a received call.
void CBtPhone::MarkCallActive() {
  callStart_ = host_.GetClock().TickCount();
  if (callStart_ == 0) callStart_ = 1;  // 0 means no call is timed
  state_.store(2);
}

int CBtPhone::GetCallDuration() const {
  if (callStart_ == 0) return 0;
  // Whole seconds, cut down: a start at 5000 ms and a clock of 12900 ms give 7900 / 1000 = 7.
  return static_cast<int>((host_.GetClock().TickCount() - callStart_) / 1000);
}

void CBtPhone::TransferAudio() {
  if (CBtModule* module = link_.GetModule()) module->TransferAudio();
}

// The result is for display: without a number it is a skin text, so it shouldn't be dialled or
// stored as a number.
std::wstring CBtPhone::GetCallNumber() {
  std::wstring number = link_.GetCallNumberText();
  return number.empty() ? host_.SkinText(kSkinNoNumber) : number;
}

// audioReleased_ pairs this with EndPhoneAudio: each sends its message only when the flag changes,
// so repeated calls don't repeat the message. LogCallEnd relies on this, as it ends the audio
// without checking.
void CBtPhone::StartPhoneAudio() {
  if (!audioReleased_) return;
  host_.SendAppMsg(0, kPhoneAudioValue, 125);
  audioReleased_ = false;
}

void CBtPhone::EndPhoneAudio() {
  if (audioReleased_) return;
  host_.SendAppMsg(0, kPhoneAudioValue, 126);
  audioReleased_ = true;
}

int CBtPhone::MusicControl(int command) {
  if (GetModuleKind() != BT_KIND_B) return 0;
  link_.GetModule()->MusicControl(command);
  return 1;
}

void CBtPhone::SetMusicPlaying(bool playing) { musicPlaying_.store(playing); }

// The fields are padded with zeros and run from large to small, so within one format two times
// compare as text in time order. Messages use the form with the year and are sorted that way; call
// records use the short one.
std::wstring CBtPhone::FormatNow(bool withYear) const {
  const SYSTEMTIME t = host_.GetClock().LocalTime();
  if (withYear)
    return Format(L"%4d-%02d-%02d %02d:%02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
  return Format(L"%02d-%02d %02d:%02d:%02d", t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

CALL_RECORD CBtPhone::GetCurrentCall() const {
  std::lock_guard lock(mutex_);
  return current_;
}

// ---- Connections and modes.

int CBtPhone::ConnectDevice(int slot) {
  CBtModule* module = link_.GetModule();
  return module ? module->Connect(slot) : 0;
}

void CBtPhone::Disconnect() { link_.Disconnect(); }

int CBtPhone::Reconnect() {
  CBtModule* module = link_.GetModule();
  return module ? module->Reconnect() : 0;
}

std::wstring CBtPhone::GetDeviceName() {
  CBtModule* module = link_.GetModule();
  return module ? module->GetDeviceName() : host_.SkinText(kSkinModuleMissing);
}

int CBtPhone::SupportsDownload() { return ListsFromPhone(GetVersion()); }
int CBtPhone::SupportsMusic() { return GetVersion() > 0x203; }

// Returns 1 when a kind-A module was sent a request. For kind B, switching on drops the present
// connection instead and still returns 0.
int CBtPhone::SetConnectable(int on) {
  const int kind = GetModuleKind();
  if (kind == BT_KIND_A) {
    if (!on) return StopConnectable();
    link_.GetModule()->Command(7, 1);
    return 1;
  }
  if (kind == BT_KIND_B && on) link_.Disconnect();
  return 0;
}

int CBtPhone::StopConnectable() {
  if (GetModuleKind() != BT_KIND_A) return 0;
  link_.GetModule()->Command(9);
  return 1;
}

void CBtPhone::ReceiveContactsPush() {
  if (GetModuleKind() != BT_KIND_A) return;
  // The module is taken out of connectable mode before the request and put back afterwards, so
  // this order has to stay.
  StopConnectable();
  link_.GetModule()->Command(83);
  SetConnectable(1);
}

void CBtPhone::ContactsTransfer(int on) {
  if (GetModuleKind() == BT_KIND_B) link_.GetModule()->Command(28, on ? 1 : 0);
}

void CBtPhone::OnDeviceConnected() {
  CBtModule* module = link_.GetModule();
  if (module) module->SetVolume(15);
  // A kind-200 phone announced by its status frame is named by its address until it tells its own name.
  if (module && module->GetKind() == BT_KIND_A) {
    const int slot = link_.GetConnectedIndex();
    const auto device = link_.GetPairedDevice(slot);
    if (device && (device->name.empty() || device->name == CBtModuleA::ColonName(*device)))
      static_cast<CBtModuleA*>(module)->RequestRemoteName(slot);
  }
  // Reads the connected slot to find the file, so the slot must be set by now. It locks mutex_
  // itself and is therefore called before the lock below.
  LoadPhoneContacts();
  if (ListsFromPhone(GetVersion())) {
    std::lock_guard lock(mutex_);
    // The lists belong to the phone that was connected before. With the downloaded marks cleared
    // too, RequestCallList fetches them again for this one.
    for (int list = 0; list < 3; ++list) calls_.ClearCallList(list);
    downloaded_.fill(false);
  }
}

void CBtPhone::OnDeviceDisconnected() {
  // Only lists fetched from the phone are emptied; a log kept by the unit itself outlives the
  // connection.
  if (ListsFromPhone(GetVersion())) {
    std::lock_guard lock(mutex_);
    for (int list = 0; list < 3; ++list) calls_.ClearCallList(list);
  }
  std::lock_guard lock(mutex_);
  // Saved before the contacts are cleared, or an empty book would replace the phone's file. The
  // changed mark is reset further down, after this save, because the save uses it to choose the
  // time stamp.
  SavePhoneContactsLocked();
  contacts_.ClearPhoneContacts();
  SaveLocalContactsLocked();
  downloaded_.fill(false);
  contactsDownloading_ = false;
  callsDownloading_ = false;
  stale_ = false;
  contacts_.SetChanged(false);
  musicPlaying_.store(false);
  downloadingList_ = -1;
}

// ---- Reader-thread entry points.

void CBtPhone::TakeContactsOfVCard(std::string_view vcard, bool local) {
  CVCardEntry entry;
  entry.ParseVCard(vcard);
  std::lock_guard lock(mutex_);
  // The formatted name wins over the structured one. With neither, each number serves as its own
  // name: a card with just 123 and 456 gives two contacts called "123" and "456". currentName_
  // stays set afterwards, and OnPushEnd uses it to tell whether a contact came in.
  bool named = false;
  if (const auto* fn = entry.Find(VCARD_FN); fn && !fn->empty()) {
    currentName_ = *fn;
    named = true;
  } else if (const auto* n = entry.Find(VCARD_N); n && !n->empty()) {
    currentName_ = *n;
    named = true;
  }
  static constexpr std::pair<int, int> kOrder[] = {{VCARD_TEL, CONTACT_TEL},
                                                   {VCARD_TEL_CELL, CONTACT_CELL},
                                                   {VCARD_TEL_WORK, CONTACT_WORK},
                                                   {VCARD_TEL_HOME, CONTACT_HOME}};
  for (const auto& [property, type] : kOrder) {
    for (const std::wstring& number : entry.FindAll(property)) {
      if (!named) currentName_ = number;
      contacts_.AddContactNumber(currentName_, number, type, local);
    }
  }
}

// Pushed cards go into the local book, which is kept apart from the contacts downloaded from the
// phone.
void CBtPhone::TakePushedVCard(std::string_view vcard) { TakeContactsOfVCard(vcard, true); }

void CBtPhone::TakeDownloadedVCard(std::string_view vcard) {
  bool calls = false;
  {
    // The flag is copied and the lock released at once, because TakeContactsOfVCard locks mutex_
    // itself.
    std::lock_guard lock(mutex_);
    calls = callsDownloading_;
  }
  if (!calls) {
    TakeContactsOfVCard(vcard, false);
    return;
  }
  CVCardEntry entry;
  entry.ParseVCard(vcard);
  std::lock_guard lock(mutex_);
  // A card in a call list gives only its numbers, which go to the list named by
  // SetCallListDownloading. The save afterwards does nothing unless the unit keeps its own log.
  for (int property : {VCARD_TEL, VCARD_TEL_HOME, VCARD_TEL_WORK, VCARD_TEL_CELL})
    for (const std::wstring& number : entry.FindAll(property)) calls_.AddDownloadedCall(number, downloadingList_);
  SaveCallLogLocked();
}

bool CBtPhone::IsDownloadUnderway() {
  std::lock_guard lock(mutex_);
  return contactsDownloading_ || callsDownloading_;
}

void CBtPhone::OnPushEnd(int status) {
  {
    std::lock_guard lock(mutex_);
    // Status 0 or 2, or no name since the last push, ends here without a save or an event.
    // Clearing the name below keeps a repeated end frame from saving and announcing the same push
    // twice.
    if (status == 0 || status == 2 || currentName_.empty()) return;
    SaveLocalContactsLocked();
    currentName_.clear();
  }
  // Posted after the lock is released, so a receiver can call back into this object.
  link_.Post(PHONE_EVENT_CONTACT_PUSHED);
}

void CBtPhone::OnDownloadEnd() {
  std::lock_guard lock(mutex_);
  if (contactsDownloading_) {
    // Has to come before the save: a changed book is stamped with the present time, and that stamp
    // later decides whether it counts as stale.
    contacts_.SetChanged(true);
    SavePhoneContactsLocked();
  }
  currentName_.clear();
}

// Takes one complete card and saves it right away, as a kind-A module sends no separate end of a
// push. The card must have a structured name; a formatted name alone isn't enough. A card without
// numbers adds nothing but still returns true, so the event is posted.
bool CBtPhone::TakePushedContactA(std::string_view vcard) {
  CVCardEntry entry;
  if (!entry.ParseVCard(vcard)) return false;
  const std::wstring* name = entry.Find(VCARD_N);
  if (!name) return false;
  std::lock_guard lock(mutex_);
  currentName_ = *name;
  static constexpr std::pair<int, int> kOrder[] = {{VCARD_TEL, CONTACT_TEL},
                                                   {VCARD_TEL_CELL, CONTACT_CELL},
                                                   {VCARD_TEL_WORK, CONTACT_WORK},
                                                   {VCARD_TEL_HOME, CONTACT_HOME}};
  for (const auto& [property, type] : kOrder)
    for (const std::wstring& number : entry.FindAll(property)) contacts_.AddContactNumber(*name, number, type, true);
  SaveLocalContactsLocked();
  return true;
}

// ---- Phone book.

void CBtPhone::SetLanguage(int language) {
  std::lock_guard lock(mutex_);
  contacts_.SetLanguage(language);
  // Hits hold positions in the contact list, which can't be relied on if a new language changes
  // its order.
  hits_.clear();
}

void CBtPhone::AddContactNumber(const std::wstring& name, const std::wstring& number, int type, bool local) {
  std::lock_guard lock(mutex_);
  contacts_.AddContactNumber(name, number, type, local);
}

int CBtPhone::InsertContact(CONTACT_RECORD record) {
  std::lock_guard lock(mutex_);
  return contacts_.InsertContact(std::move(record));
}

// Returns a copy, because the reader thread may change the book as soon as the lock is released.
std::optional<CONTACT_RECORD> CBtPhone::GetContact(int i) const {
  std::lock_guard lock(mutex_);
  const CONTACT_RECORD* record = contacts_.GetContact(i);
  if (!record) return std::nullopt;
  return *record;
}

int CBtPhone::GetContactCount() const {
  std::lock_guard lock(mutex_);
  return contacts_.Count();
}

// Changes the book in memory only. Unlike SetContactNumbers and DeleteContact it writes no file,
// so a caller who wants the edit kept has to save.
int CBtPhone::EditContact(int i, const std::wstring* name, int slot, const std::wstring* number) {
  std::lock_guard lock(mutex_);
  return contacts_.EditContact(i, name, slot, number);
}

int CBtPhone::SetContactNumbers(int i, std::vector<CONTACT_NUMBER> numbers) {
  std::lock_guard lock(mutex_);
  const CONTACT_RECORD* record = contacts_.GetContact(i);
  if (!record) return 0;
  // A negative phoneIndex marks a local contact. It is read before the change, after which record
  // may no longer be valid, and it decides which of the two files is written.
  const bool local = record->phoneIndex < 0;
  if (!contacts_.SetContactNumbers(i, std::move(numbers))) return 0;
  if (local) {
    SaveLocalContactsLocked();
  } else {
    SavePhoneContactsLocked();
  }
  return 1;
}

int CBtPhone::DeleteContact(int i) {
  std::lock_guard lock(mutex_);
  // The record is gone after the deletion, so DeleteContact reports through this flag which book
  // it belonged to.
  bool local = true;
  if (!contacts_.DeleteContact(i, &local)) return 0;
  if (local) {
    SaveLocalContactsLocked();
  } else {
    SavePhoneContactsLocked();
  }
  return 1;
}

void CBtPhone::DeleteAllContacts() {
  std::lock_guard lock(mutex_);
  contacts_.DeleteAllContacts();
}

void CBtPhone::ClearPhoneContacts() {
  std::lock_guard lock(mutex_);
  contacts_.ClearPhoneContacts();
}

void CBtPhone::ClearLocalContacts() {
  std::lock_guard lock(mutex_);
  contacts_.ClearLocalContacts();
}

// Keeps the hits for GetFoundContact and FoundToContactIndex, so each search replaces the results
// of the one before.
int CBtPhone::SearchContacts(const std::wstring& key) {
  std::lock_guard lock(mutex_);
  hits_ = contacts_.SearchContacts(key);
  return static_cast<int>(hits_.size());
}

std::optional<CONTACT_RECORD> CBtPhone::GetFoundContact(int i) const {
  std::lock_guard lock(mutex_);
  if (i < 0 || i >= static_cast<int>(hits_.size())) return std::nullopt;
  return hits_[i].contact;
}

// Turns a place in the results into a place in the book, such as hit 2 into contact 17. The
// position dates from the search; contacts added or deleted since then can have shifted it.
int CBtPhone::FoundToContactIndex(int i) const {
  std::lock_guard lock(mutex_);
  if (i < 0 || i >= static_cast<int>(hits_.size())) return -1;
  return hits_[i].position;
}

int CBtPhone::RequestContacts() {
  if (GetModuleKind() != BT_KIND_B) return 0;
  // The old phone contacts go first, so that the downloaded ones aren't mixed with them.
  ClearPhoneContacts();
  link_.GetModule()->Command(35);
  return 0;
}

std::wstring CBtPhone::GetConnectedName() const {
  std::lock_guard lock(mutex_);
  return currentName_;
}

std::int64_t CBtPhone::NowSeconds() const {
  // Stays 0 if the conversion doesn't fill it in.
  long long ms = 0;
  vemo::SystemTimeToUnixMilliseconds(host_.GetClock().SystemTime(), ms);
  return ms / 1000;
}

void CBtPhone::LoadLocalContacts() {
  const auto bytes = phone_files::Read(host_.ProfilePath(L"contact.dat"));
  std::lock_guard lock(mutex_);
  // The changed mark is carried over the load, since reading a file isn't a change by the user or
  // the phone. A missing file leaves the local book empty and localLoaded_ as it was.
  const bool changed = contacts_.Changed();
  contacts_.ClearLocalContacts();
  if (bytes) {
    vemo::ArchiveReader in(*bytes);
    contacts_.ReadLocal(in);
    localLoaded_ = true;
  }
  contacts_.SetChanged(changed);
}

void CBtPhone::SaveLocalContacts() {
  std::lock_guard lock(mutex_);
  SaveLocalContactsLocked();
}

// Caller holds mutex_. The whole local book is written each time, not just the change.
void CBtPhone::SaveLocalContactsLocked() {
  vemo::ArchiveWriter out;
  contacts_.WriteLocal(out);
  phone_files::Save(host_.ProfilePath(L"contact.dat"), out.Bytes());
}

void CBtPhone::LoadPhoneContacts() {
  const auto device = link_.GetPairedDevice(link_.GetConnectedIndex());
  std::lock_guard lock(mutex_);
  contacts_.ClearPhoneContacts();
  if (!device) return;
  // Each address character becomes its code in hexadecimal: '0' gives 30 and 'A' gives 41, so an
  // address starting "0A" has a file starting "3041". Each phone gets a file of its own this way.
  std::wstring name;
  for (int i = 0; i < 12; ++i) {
    wchar_t digits[8];
    std::swprintf(digits, std::size(digits), L"%x", static_cast<unsigned>(device->address[i]));
    name += digits;
  }
  phoneFile_ = name + L"contact.dat";
  const auto bytes = phone_files::Read(host_.ProfilePath(phoneFile_));
  if (!bytes) {
    // No file yet means a book that needs downloading. phoneFile_ is already set, so a later save
    // creates the file.
    stale_ = true;
    phoneLoaded_ = false;
    return;
  }
  const bool changed = contacts_.Changed();
  vemo::ArchiveReader in(*bytes);
  std::int64_t time = 0;
  contacts_.ReadPhone(in, time);
  downloadTime_ = time;
  // The age counts from the stamp in the file, and a book exactly kStaleSeconds old is stale
  // already.
  stale_ = NowSeconds() - time >= kStaleSeconds;
  phoneLoaded_ = true;
  contacts_.SetChanged(changed);
}

void CBtPhone::SavePhoneContacts() {
  std::lock_guard lock(mutex_);
  SavePhoneContactsLocked();
}

void CBtPhone::SavePhoneContactsLocked() {
  if (phoneFile_.empty()) return;
  // An unchanged book keeps its old stamp. Otherwise the save at each disconnect would make an old
  // download look new, and it would never become stale.
  const std::int64_t time = contacts_.Changed() ? NowSeconds() : downloadTime_;
  downloadTime_ = time;
  vemo::ArchiveWriter out;
  contacts_.WritePhone(out, time);
  phone_files::Save(host_.ProfilePath(phoneFile_), out.Bytes());
}

bool CBtPhone::PhoneContactsLoaded() const {
  std::lock_guard lock(mutex_);
  return phoneLoaded_;
}
bool CBtPhone::LocalContactsLoaded() const {
  std::lock_guard lock(mutex_);
  return localLoaded_;
}
bool CBtPhone::PhoneBookStale() const {
  std::lock_guard lock(mutex_);
  return stale_;
}
bool CBtPhone::ContactsChanged() const {
  std::lock_guard lock(mutex_);
  return contacts_.Changed();
}
// Marks the book as fresh but doesn't write it; because of the changed mark, the next save stamps
// it with that moment.
void CBtPhone::MarkPhoneContactsLoaded() {
  std::lock_guard lock(mutex_);
  phoneLoaded_ = true;
  contacts_.SetChanged(true);
  stale_ = false;
}
std::wstring CBtPhone::PhoneContactFileName() const {
  std::lock_guard lock(mutex_);
  return phoneFile_;
}
// Has to be on before the module sends the cards, since IsDownloadUnderway lets chunks through
// only while a download is marked. It also makes OnDownloadEnd save the book.
void CBtPhone::SetContactsDownloading(bool on) {
  std::lock_guard lock(mutex_);
  contactsDownloading_ = on;
}
bool CBtPhone::IsContactsDownloading() const {
  std::lock_guard lock(mutex_);
  return contactsDownloading_;
}

// ---- Call log.

void CBtPhone::SetIncomingNumber(const std::wstring& number) {
  const std::wstring shown = number.empty() ? host_.SkinText(kSkinNoNumber) : number.substr(0, 20);
  std::lock_guard lock(mutex_);
  current_.number = shown;
  // A number may be reported several times while the phone rings. Later reports replace the
  // number, but the time stays that of the first. State 4 makes LogCallEnd file the call as missed
  // unless it is answered.
  if (state_.load() != 4) {
    current_.time = FormatNow(false);
    state_.store(4);
  }
}

// Files the current call by the state it ended in: 2 as received, 3 as dialled, 4 as missed, the
// last with the value 1 instead of a duration. Other states file nothing, so a second call for the
// same hang-up, when the state is already 1, adds no record.
void CBtPhone::LogCallEnd() {
  EndPhoneAudio();
  const int state = state_.load();
  {
    std::lock_guard lock(mutex_);
    CALL_RECORD record = current_;
    int list = -1;
    if (state == 2) {
      list = CALL_LIST_RECEIVED;
      record.value = GetCallDuration();
    } else if (state == 3) {
      list = CALL_LIST_DIALLED;
      record.value = GetCallDuration();
    } else if (state == 4) {
      list = CALL_LIST_MISSED;
      record.value = 1;
    }
    if (list >= 0) {
      calls_.InsertCallRecord(std::move(record), list);
      SaveCallLogLocked();
    }
    current_ = CALL_RECORD{};
  }
  // Reset only now, because GetCallDuration needed the start time above.
  callStart_ = 0;
  state_.store(1);
  link_.ClearCallNumberText();
}

void CBtPhone::InsertCallRecord(CALL_RECORD record, int list) {
  std::lock_guard lock(mutex_);
  calls_.InsertCallRecord(std::move(record), list);
}

void CBtPhone::AddDownloadedCall(const std::wstring& number) {
  std::lock_guard lock(mutex_);
  // The list is the one set by SetCallListDownloading; the log is saved only if the number was
  // taken.
  if (calls_.AddDownloadedCall(number, downloadingList_)) SaveCallLogLocked();
}

std::optional<CALL_RECORD> CBtPhone::GetCallEntry(int i, int list) const {
  std::lock_guard lock(mutex_);
  const CALL_RECORD* record = calls_.GetCallEntry(i, list);
  if (!record) return std::nullopt;
  return *record;
}

int CBtPhone::GetCallCount(int list) const {
  std::lock_guard lock(mutex_);
  return calls_.GetCallCount(list);
}

int CBtPhone::GetCallListTotal(int list) const {
  std::lock_guard lock(mutex_);
  return calls_.GetCallListTotal(list);
}

void CBtPhone::ClearCallList(int list) {
  std::lock_guard lock(mutex_);
  calls_.ClearCallList(list);
}

int CBtPhone::DeleteCallEntry(int i, int list) {
  std::lock_guard lock(mutex_);
  if (!calls_.DeleteCallEntry(i, list)) return 0;
  SaveCallLogLocked();
  return 1;
}

void CBtPhone::SetCallValue(int i, int list, std::int32_t value) {
  std::lock_guard lock(mutex_);
  calls_.SetCallValue(i, list, value);
}

int CBtPhone::RequestCallList(int list) {
  {
    std::lock_guard lock(mutex_);
    // Returns 0 if the list has been downloaded and has entries, so no new request is needed. An
    // empty list is asked for again even when marked as downloaded.
    if (list >= 0 && list < 3 && downloaded_[list] && calls_.GetCallCount(list) > 0) return 0;
  }
  if (GetModuleKind() == BT_KIND_B) {
    // Indexed by list: 0 sends 38, 1 sends 36 and 2 sends 37.
    static constexpr int kCommands[] = {38, 36, 37};
    if (list >= 0 && list < 3) link_.GetModule()->Command(kCommands[list]);
  }
  return 1;
}

// Only a kind-300 module of firmware 0x204 or later fetches the phone's call lists; with any other the
// unit keeps its own log of the calls it saw.
bool CBtPhone::ListsFromPhone(int version) const { return version > 0x203 && link_.GetModuleKind() == BT_KIND_B; }

// False while the version is still 0, so before the module has answered the log is neither loaded
// nor saved. version_ is read directly because the callers here hold mutex_, which GetVersion
// would lock again.
bool CBtPhone::KeepsOwnCallLog() const { return version_ > 0 && !ListsFromPhone(version_); }

int CBtPhone::SaveCallLog() {
  std::lock_guard lock(mutex_);
  return SaveCallLogLocked();
}

// Caller holds mutex_. 0 means either that the unit keeps no log of its own or that writing
// failed.
int CBtPhone::SaveCallLogLocked() {
  if (!KeepsOwnCallLog()) return 0;
  vemo::ArchiveWriter out;
  calls_.Write(out);
  return phone_files::Save(host_.ProfilePath(L"callrec.dat"), out.Bytes()) ? 1 : 0;
}

int CBtPhone::LoadCallLog() {
  std::lock_guard lock(mutex_);
  if (!KeepsOwnCallLog()) return 0;
  // Emptied before reading, so that a second Start, as after Resume, doesn't list the stored calls
  // twice.
  for (int list = 0; list < 3; ++list) calls_.ClearCallList(list);
  const auto bytes = phone_files::Read(host_.ProfilePath(L"callrec.dat"));
  if (!bytes) return 0;
  vemo::ArchiveReader in(*bytes);
  calls_.Read(in);
  return 1;
}

// While on, TakeDownloadedVCard treats incoming cards as calls for this list and not as contacts,
// so it has to be set before RequestCallList.
void CBtPhone::SetCallListDownloading(bool on, int list) {
  std::lock_guard lock(mutex_);
  callsDownloading_ = on;
  downloadingList_ = list;
}
bool CBtPhone::IsCallListDownloading() const {
  std::lock_guard lock(mutex_);
  return callsDownloading_;
}
int CBtPhone::GetDownloadingList() const {
  std::lock_guard lock(mutex_);
  return downloadingList_;
}
void CBtPhone::SetCallListDownloaded(int list, bool done) {
  std::lock_guard lock(mutex_);
  if (list >= 0 && list < 3) downloaded_[list] = done;
}
bool CBtPhone::IsCallListDownloaded(int list) const {
  std::lock_guard lock(mutex_);
  return list >= 0 && list < 3 && downloaded_[list];
}

// ---- Messages.

void CBtPhone::InsertSmsLocked(SMS_RECORD record, int list) {
  if (list < 0 || list > 2) return;
  auto& records = sms_[list];
  // A received message with a known phone index is skipped, so reading the same messages again
  // adds no doubles. Index -1 stands for a message without a place on the phone and is never
  // compared.
  if (list == SMS_LIST_RECEIVED && record.index != -1 &&
      std::any_of(records.begin(), records.end(), [&](const SMS_RECORD& r) { return r.index == record.index; }))
    return;
  // Keeps the newest first: with 12:00 and 10:00 in the list, 11:00 goes between them. A message
  // with an equal time goes in front.
  auto at = std::find_if(records.begin(), records.end(), [&](const SMS_RECORD& r) { return r.time <= record.time; });
  records.insert(at, std::move(record));
}

int CBtPhone::StoreOnPhone(const std::wstring& text, const std::wstring& number) {
  std::wstring pdu;
  const int length = CSmsPdu::BuildSubmitPdu(text, number, pdu);
  if (length < 0) return -1;
  // Held over both steps, because after the ">" the phone takes what comes next as the message. A
  // command from another thread in between would end up in it.
  auto lock = at_.Lock();
  if (!at_.TransactOk(IntCommand(L"AT+CMGW=", length), ">", 5000)) return -1;
  std::wstring reply;
  int found = 0;
  if (!at_.Transact(pdu, reply, found, kOkToken, 3000) || !found) return -1;
  const std::size_t at = reply.find(L"+CMGW:");
  if (at == std::wstring::npos) return -1;
  // Six characters past the start of "+CMGW:" comes the index, so "+CMGW: 17" gives 17. The digit
  // check matters because wcstol would turn other text into 0, which would look like an index.
  const wchar_t* digits = reply.c_str() + at + 6;
  while (*digits == L' ') ++digits;
  if (*digits < L'0' || *digits > L'9') return -1;
  return static_cast<int>(std::wcstol(digits, nullptr, 10));
}

int CBtPhone::DeleteOnPhone(int index) {
  if (index < 1) return 0;
  return at_.TransactOk(IntCommand(L"AT+CMGD=", index), kOkToken, 3000);
}

// The phone gets the full text and number, while the record kept here is cut to its limits.
// Nothing is recorded if the phone didn't store the message.
int CBtPhone::StoreSms(const std::wstring& text, const std::wstring& number) {
  const int index = StoreOnPhone(text, number);
  if (index < 0) return -1;
  std::lock_guard lock(mutex_);
  InsertSmsLocked(
      SMS_RECORD{index, 2, number.substr(0, kSmsNumberChars), FormatNow(true), text.substr(0, kSmsTextChars)},
      SMS_LIST_UNSENT);
  return index;
}

int CBtPhone::SendSms(const std::wstring& text, const std::wstring& number, bool viaMemory) {
  const std::wstring shortNumber = number.substr(0, kSmsNumberChars);
  const std::wstring shortText = text.substr(0, kSmsTextChars);
  if (viaMemory) {
    // Only a message that really was stored is sent from memory.
    const int index = StoreSms(text, number);
    if (index < 0) return 0;
    if (!at_.TransactOk(IntCommand(L"AT+CMSS=", index), kOkToken, 5000)) return 0;
    std::lock_guard lock(mutex_);
    InsertSmsLocked(SMS_RECORD{index, 3, shortNumber, FormatNow(true), shortText}, SMS_LIST_SENT);
    return 1;
  }
  std::wstring pdu;
  const int length = CSmsPdu::BuildSubmitPdu(text, number, pdu);
  if (length < 0) return 0;
  {
    // Keeps the prompt and the message together on the port. The block ends before mutex_ is
    // taken, so the records aren't waiting on the port lock.
    auto lock = at_.Lock();
    if (!at_.TransactOk(IntCommand(L"AT+CMGS=", length), ">", 3000)) return 0;
    if (!at_.TransactOk(pdu, kOkToken, 8000)) return 0;
  }
  std::lock_guard lock(mutex_);
  // Index -1 marks a message that the phone holds no copy of, so SaveSentSmsLocked has to keep it
  // in the unit's own file.
  InsertSmsLocked(SMS_RECORD{-1, 3, shortNumber, FormatNow(true), shortText}, SMS_LIST_SENT);
  SaveSentSmsLocked();
  return 1;
}

int CBtPhone::DeleteSms(int i, int list) {
  if (list < 0 || list > 2) return 0;
  if (i == -1) {
    // The indexes are collected under the lock and deleted on the phone after it is released,
    // since each deletion can wait up to three seconds and would hold up the reader thread.
    std::vector<int> indexes;
    {
      std::lock_guard lock(mutex_);
      for (const auto& r : sms_[list])
        if (r.index > 0) indexes.push_back(r.index);
      sms_[list].clear();
    }
    for (int index : indexes) DeleteOnPhone(index);
    ReadMemoryStatus();
    SaveSentSms();
    return 1;
  }
  int index = 0;
  {
    std::lock_guard lock(mutex_);
    if (i < 0 || i >= static_cast<int>(sms_[list].size())) return 0;
    index = sms_[list][i].index;
  }
  const bool deletedOnPhone = index > 0 && DeleteOnPhone(index);
  {
    std::lock_guard lock(mutex_);
    auto& records = sms_[list];
    // The list may have changed while the phone was asked: remove the same record.
    auto it = i < static_cast<int>(records.size()) && records[i].index == index
                  ? records.begin() + i
                  : std::find_if(records.begin(), records.end(), [&](const SMS_RECORD& r) { return r.index == index; });
    if (it != records.end()) records.erase(it);
    // A message deleted on the phone was never in the file of sent messages, so that file is
    // rewritten only in the other case.
    if (!deletedOnPhone && list == SMS_LIST_SENT) SaveSentSmsLocked();
  }
  if (deletedOnPhone) ReadMemoryStatus();
  return 1;
}

void CBtPhone::MarkSmsRead(int i, int list) {
  std::lock_guard lock(mutex_);
  if (list < 0 || list > 2 || i < 0 || i >= static_cast<int>(sms_[list].size())) return;
  SMS_RECORD& record = sms_[list][static_cast<std::size_t>(i)];
  // Only an unread message, status 0, is changed and counted, so marking it twice doesn't lower
  // the count twice.
  if (record.status != 0) return;
  record.status = 1;
  if (unread_ > 0) --unread_;
}

int CBtPhone::UpdateStoredSms(int i, const std::wstring& text) {
  SMS_RECORD record;
  {
    std::lock_guard lock(mutex_);
    if (i < 0 || i >= static_cast<int>(sms_[SMS_LIST_UNSENT].size())) return 0;
    record = sms_[SMS_LIST_UNSENT][i];
  }
  // The new text is stored before the old copy goes, so a failure loses nothing.
  const int index = StoreOnPhone(text, record.number);
  if (index < 0) return 0;
  DeleteOnPhone(record.index);
  std::lock_guard lock(mutex_);
  // Looked up again by index and time, as the list may have changed while the phone was busy. The
  // record takes the new phone index but keeps its time, and so its place in the order.
  for (auto& r : sms_[SMS_LIST_UNSENT]) {
    if (r.index == record.index && r.time == record.time) {
      r.text = text.substr(0, kSmsTextChars);
      r.index = index;
      break;
    }
  }
  return 1;
}

void CBtPhone::ReadSmsList(int status) {
  if (status < 0 || status > 2) return;
  {
    // Status 1 and 2 are read once and then skipped; status 0 is read every time, because new
    // messages arrive there.
    std::lock_guard lock(mutex_);
    if (status == 1 && readRead_) return;
    if (status == 2 && unsentRead_) return;
  }
  static constexpr DWORD kTimeouts[] = {10000, 20000, 3000};
  std::wstring reply;
  int found = 0;
  if (!at_.Transact(IntCommand(L"AT+CMGL=", status), reply, found, kOkToken, kTimeouts[status]) || !found) return;
  auto entries = ParseCmglReply(reply);
  {
    std::lock_guard lock(mutex_);
    // The list comes from the parsed entry, not from the status that was asked for.
    for (auto& e : entries) InsertSmsLocked(std::move(e.record), e.list);
    if (status == 1) readRead_ = true;
    if (status == 2) unsentRead_ = true;
  }
  // The unread count is made afresh from list 0 after such a read. ReadMemoryStatus is called
  // before the lock because it waits for the phone and locks mutex_ itself.
  if (status == 0) {
    ReadMemoryStatus();
    std::lock_guard lock(mutex_);
    receivedRead_ = true;
    unread_ = static_cast<int>(std::count_if(sms_[0].begin(), sms_[0].end(), [](auto& r) { return r.status == 0; }));
  }
}

void CBtPhone::ReadMemoryStatus() {
  {
    std::lock_guard lock(mutex_);
    // Cleared first, so a failed query doesn't leave an old "full" standing. The total keeps its
    // last known value.
    simFull_ = false;
  }
  std::wstring reply;
  int found = 0;
  if (!at_.Transact(L"AT+CPMS?\r\n", reply, found, kOkToken, 3000) || !found) return;
  int used = 0, total = 0;
  if (!ParseCpmsReply(reply, used, total)) return;
  std::lock_guard lock(mutex_);
  // With 30 places used of 30 the memory is full; with 29 it isn't.
  simFull_ = used == total;
  simTotal_ = total;
}

std::optional<SMS_RECORD> CBtPhone::GetSms(int i, int list) const {
  std::lock_guard lock(mutex_);
  if (list < 0 || list > 2 || i < 0 || i >= static_cast<int>(sms_[list].size())) return std::nullopt;
  return sms_[list][i];
}

int CBtPhone::GetSmsCount(int list) const {
  std::lock_guard lock(mutex_);
  return list >= 0 && list <= 2 ? static_cast<int>(sms_[list].size()) : 0;
}

void CBtPhone::SaveSentSms() {
  std::lock_guard lock(mutex_);
  SaveSentSmsLocked();
}

// Caller holds mutex_. Writes only messages with index -1, and the count in front must use the
// same test as the loop or a reader would lose its place: indexes -1, 12, -1 give a count of 2 and
// two records.
void CBtPhone::SaveSentSmsLocked() {
  vemo::ArchiveWriter out;
  const auto& sent = sms_[SMS_LIST_SENT];
  out.WriteLong(
      static_cast<std::int32_t>(std::count_if(sent.begin(), sent.end(), [](auto& r) { return r.index == -1; })));
  for (const auto& r : sent) {
    if (r.index != -1) continue;
    out.WriteString(r.number);
    out.WriteString(r.text);
    out.WriteString(r.time);
  }
  phone_files::Save(host_.ProfilePath(L"sentsms.dat"), out.Bytes());
}

int CBtPhone::GetUnreadCount() const {
  std::lock_guard lock(mutex_);
  return unread_;
}
bool CBtPhone::IsSimFull() const {
  std::lock_guard lock(mutex_);
  return simFull_;
}
int CBtPhone::GetSimTotal() const {
  std::lock_guard lock(mutex_);
  return simTotal_;
}
bool CBtPhone::IsReceivedListRead() const {
  std::lock_guard lock(mutex_);
  return receivedRead_;
}
