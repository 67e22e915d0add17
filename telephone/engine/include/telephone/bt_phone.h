// The phone engine: the module link, the AT channel, the phone book, the call log and the message
// lists, with the start-up, call-control and connection operations the telephone screens use.
//
// Threads: every operation runs on the window thread. The module handlers (reader thread) change the
// music flag, the contact lists, the call lists and the download flags through IBtEngine; those are
// kept under the engine's lock, and the getters hand out copies.
#pragma once

#include <telephone/at_channel.h>
#include <telephone/bt_link.h>
#include <telephone/bt_module_a.h>
#include <telephone/call_log.h>
#include <telephone/contact_list.h>
#include <telephone/phone_host.h>
#include <telephone/phone_types.h>
#include <telephone/sms_pdu.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Start results.
enum PHONE_START : int {
  PHONE_START_OK = 0,
  PHONE_START_PORT_ERROR = 1,
  PHONE_START_NO_VERSION = 2,
  PHONE_START_NO_MODULE = 7,
};

class CBtPhone final : private IBtEngine {
 public:
  static constexpr int kBtPort = 4;
  static constexpr std::int64_t kStaleSeconds = 20 * 86400;

  explicit CBtPhone(IPhoneHost& host);
  ~CBtPhone() override;
  CBtPhone(const CBtPhone&) = delete;
  CBtPhone& operator=(const CBtPhone&) = delete;

  // ---- Life cycle.
  int Start();
  int WaitModuleReady();
  std::wstring GetStartErrorText(int code);
  std::wstring GetVersionText();
  int GetVersion();
  void SetNotifyWindow(HWND window);
  void SetLinkParam(DWORD milliseconds) { link_.SetPollDelay(milliseconds); }
  void Shutdown();
  void Suspend();
  int Resume();
  int IsSuspended() const { return state_.load() == 5; }
  CBtLink& GetLink() { return link_; }
  CATChannel& GetAtChannel() { return at_; }
  int OnKeyHook() { return 0; }
  // The AT channel's port ("COM6:" unless set before Start).
  void SetAtPort(std::wstring port) { atPort_ = std::move(port); }
  // The owned copy of an event's text (events 3 and 17), taken once.
  std::wstring TakeEventText(LPARAM id) { return link_.TakeEventText(id); }

  // ---- Line and calls.
  int GetState() const { return state_.load(); }
  int Dial(const std::wstring& number);
  int Answer();
  int HangUp();
  void Reject();
  int SendDtmf(wchar_t character);
  void MarkCallActive();
  int GetCallDuration() const;
  void TransferAudio();
  std::wstring GetCallNumber();
  void StartPhoneAudio();
  void EndPhoneAudio();
  int MusicControl(int command);
  bool IsMusicPlaying() const { return musicPlaying_.load(); }
  void SetMusicPlaying(bool playing) override;
  // "%4d-%02d-%02d %02d:%02d:%02d" with the year, "%02d-%02d %02d:%02d:%02d" without.
  std::wstring FormatNow(bool withYear) const;
  CALL_RECORD GetCurrentCall() const;

  // ---- Connections and modes.
  int ConnectDevice(int slot);
  void Disconnect();
  int Reconnect();
  std::wstring GetDeviceName();
  std::optional<BT_DEVICE> GetPairedDevice(int slot) const { return link_.GetPairedDevice(slot); }
  int GetPairedCount() const { return link_.CountPairedDevices(); }
  int DeletePairedDevice(int slot) { return link_.RemovePairedDevice(slot); }
  int GetConnectedSlot() const { return link_.GetConnectedIndex(); }
  int IsConnected() const { return link_.GetConnectedIndex() != -1; }
  int GetModuleKind() const { return link_.GetModuleKind(); }
  int SupportsDownload();
  int SupportsMusic();
  int SetConnectable(int on);
  int StopConnectable();
  void ReceiveContactsPush();
  void ContactsTransfer(int on);
  void OnDeviceConnected();
  void OnDeviceDisconnected();
  // True once after a start that began an automatic connection attempt: the view (re)starts its
  // reconnect timer.
  bool TakeReconnectStarted() { return reconnectStarted_.exchange(false); }

  // ---- Phone book.
  // Sorts the contacts in the order of a new skin language (VEMO_LANG number).
  void SetLanguage(int language);
  void AddContactNumber(const std::wstring& name, const std::wstring& number, int type, bool local);
  int InsertContact(CONTACT_RECORD record);
  std::optional<CONTACT_RECORD> GetContact(int i) const;
  int GetContactCount() const;
  int EditContact(int i, const std::wstring* name, int slot, const std::wstring* number);
  int DeleteContact(int i);
  // Replaces a contact's numbers and saves the book it belongs to (local or the phone's copy).
  int SetContactNumbers(int i, std::vector<CONTACT_NUMBER> numbers);
  void DeleteAllContacts();
  void ClearPhoneContacts();
  void ClearLocalContacts();
  int SearchContacts(const std::wstring& key);
  std::optional<CONTACT_RECORD> GetFoundContact(int i) const;
  int FoundToContactIndex(int i) const;
  int RequestContacts();
  std::wstring GetConnectedName() const;
  int SaveContactToPhone(const CONTACT_RECORD&, const std::wstring&, int) { return 0; }
  void LoadLocalContacts();
  void SaveLocalContacts();
  void LoadPhoneContacts();
  void SavePhoneContacts();
  // Contact flags.
  bool PhoneContactsLoaded() const;
  bool LocalContactsLoaded() const;
  bool PhoneBookStale() const;
  bool ContactsChanged() const;
  // A download given up: what arrived counts as the phone's book, changed and no longer stale.
  void MarkPhoneContactsLoaded();
  std::wstring PhoneContactFileName() const;
  // The phone-book download flag, set by the screens before RequestContacts.
  void SetContactsDownloading(bool on);
  bool IsContactsDownloading() const;

  // ---- Call log.
  void SetIncomingNumber(const std::wstring& number);
  void LogCallEnd();
  void InsertCallRecord(CALL_RECORD record, int list);
  void AddDownloadedCall(const std::wstring& number);
  std::optional<CALL_RECORD> GetCallEntry(int i, int list) const;
  int GetCallCount(int list) const;
  int GetCallListTotal(int list) const;
  void ClearCallList(int list);
  int DeleteCallEntry(int i, int list);
  void SetCallValue(int i, int list, std::int32_t value);
  int RequestCallList(int list);
  int SaveCallLog();
  int LoadCallLog();
  // The call-list download flags, set by the screens around RequestCallList.
  void SetCallListDownloading(bool on, int list);
  bool IsCallListDownloading() const;
  int GetDownloadingList() const;
  void SetCallListDownloaded(int list, bool done);
  bool IsCallListDownloaded(int list) const;

  // ---- Messages.
  int StoreSms(const std::wstring& text, const std::wstring& number);
  int SendSms(const std::wstring& text, const std::wstring& number, bool viaMemory);
  int DeleteSms(int i, int list);
  int UpdateStoredSms(int i, const std::wstring& text);
  void ReadSmsList(int status);
  void ReadMemoryStatus();
  std::optional<SMS_RECORD> GetSms(int i, int list) const;
  int GetSmsCount(int list) const;
  void SaveSentSms();
  int GetUnreadCount() const;
  // A received message opened: unread becomes read and the unread count falls, once.
  void MarkSmsRead(int i, int list);
  bool IsSimFull() const;
  int GetSimTotal() const;
  bool IsReceivedListRead() const;

 private:
  // IBtEngine (reader thread).
  void TakePushedVCard(std::string_view vcard) override;
  void TakeDownloadedVCard(std::string_view vcard) override;
  bool IsDownloadUnderway() override;
  void OnPushEnd(int status) override;
  void OnDownloadEnd() override;
  bool TakePushedContactA(std::string_view vcard) override;

  void TakeContactsOfVCard(std::string_view vcard, bool local);
  void SaveLocalContactsLocked();
  void SaveSentSmsLocked();
  void SavePhoneContactsLocked();
  int SaveCallLogLocked();
  void InsertSmsLocked(SMS_RECORD record, int list);
  std::int64_t NowSeconds() const;
  bool ListsFromPhone(int version) const;  // the call lists are downloaded, not kept in callrec.dat
  bool KeepsOwnCallLog() const;
  // Writes the message into the phone's memory; its index, or -1.
  int StoreOnPhone(const std::wstring& text, const std::wstring& number);
  int DeleteOnPhone(int index);

  IPhoneHost& host_;
  CATChannel at_;
  std::wstring atPort_ = L"COM6:";
  CBtLink link_;
  HWND notify_ = nullptr;

  std::atomic<int> state_{0};
  std::atomic<bool> musicPlaying_{false};
  bool audioReleased_ = true;
  DWORD callStart_ = 0;
  int version_ = 0;
  std::atomic<bool> reconnectStarted_{false};

  mutable std::mutex mutex_;  // everything below
  CALL_RECORD current_;
  CContactList contacts_;
  std::vector<SEARCH_HIT> hits_;
  CCallLog calls_;
  std::array<std::vector<SMS_RECORD>, 3> sms_;
  bool receivedRead_ = false, readRead_ = false, unsentRead_ = false;
  int unread_ = 0;
  bool simFull_ = false;
  int simTotal_ = 0;
  bool phoneLoaded_ = false, localLoaded_ = false, stale_ = false;
  std::int64_t downloadTime_ = 0;
  std::wstring phoneFile_;
  std::wstring currentName_;  // name under which the numbers of the vCard being taken go
  bool contactsDownloading_ = false, callsDownloading_ = false;
  int downloadingList_ = 0;
  std::array<bool, 3> downloaded_{};
};
