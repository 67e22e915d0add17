// The sorted contact list: local contacts and the connected phone's, in the collation order of the skin
// language (Chinese names by pinyin), and the records of contact.dat and the per-phone file.
// Not locked: CBtPhone holds its lock around every use.
#pragma once

#include <telephone/phone_types.h>

#include <base/archive.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CContactCollator {
 public:
  // language: a VEMO_LANG number.
  explicit CContactCollator(int language);
  ~CContactCollator();
  CContactCollator(const CContactCollator&) = delete;
  CContactCollator& operator=(const CContactCollator&) = delete;
  // < 0, 0, > 0.
  int Compare(const std::wstring& a, const std::wstring& b) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class CContactList {
 public:
  explicit CContactList(int language = 0);

  void SetLanguage(int language);

  // Adds a number to the contact of that name (local: among local contacts) or makes a new contact.
  void AddContactNumber(const std::wstring& name, const std::wstring& number, int type, bool local);
  // Sorted insertion; returns the position.
  int InsertContact(CONTACT_RECORD record);
  const CONTACT_RECORD* GetContact(int i) const;
  // 0 when there is no such contact or nothing to change.
  int EditContact(int i, const std::wstring* name, int slot, const std::wstring* number);
  // Replaces a contact's numbers (at most 5 kept); 0 when there is no such contact.
  int SetContactNumbers(int i, std::vector<CONTACT_NUMBER> numbers);
  // 1 and the removed record's kind (local or phone) in *wasLocal; 0 when there is no such contact.
  int DeleteContact(int i, bool* wasLocal);
  void DeleteAllContacts();
  void ClearPhoneContacts();
  void ClearLocalContacts();
  int Count() const { return static_cast<int>(contacts_.size()); }
  int PhoneContactCount() const { return phoneCount_; }

  std::vector<SEARCH_HIT> SearchContacts(const std::wstring& key) const;

  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  // File records.
  void WriteLocal(vemo::ArchiveWriter& out) const;
  void ReadLocal(vemo::ArchiveReader& in);
  void WritePhone(vemo::ArchiveWriter& out, std::int64_t downloadTime) const;
  // Reads the download time and the phone's contacts; false when the time could not be read.
  bool ReadPhone(vemo::ArchiveReader& in, std::int64_t& downloadTime);

  const std::vector<CONTACT_RECORD>& All() const { return contacts_; }

 private:
  static void WriteRecord(vemo::ArchiveWriter& out, const CONTACT_RECORD& record);
  static bool ReadRecord(vemo::ArchiveReader& in, CONTACT_RECORD& record);

  std::unique_ptr<CContactCollator> collator_;
  std::vector<CONTACT_RECORD> contacts_;
  int phoneCount_ = 0;
  bool changed_ = false;
};
