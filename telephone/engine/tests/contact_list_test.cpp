// The contact list: sorted insertion in the skin language's order, merging numbers, search by initials,
// editing and the two file forms.
#include <telephone/call_log.h>
#include <telephone/contact_list.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads the names in the list's own stored order, so the order tests below see where insertion put
// each contact and not a view sorted afterwards.
std::vector<std::wstring> Names(const CContactList& list) {
  std::vector<std::wstring> names;
  for (const auto& c : list.All()) names.push_back(c.name);
  return names;
}

// Lets expected file contents be written as plain numbers and characters: std::byte takes no
// implicit conversion from int, so each value is cast, and only its low eight bits would survive.
std::vector<std::byte> ByteList(std::initializer_list<int> values) {
  std::vector<std::byte> out;
  for (int v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

TEST(ContactOrder, EnglishIgnoresCaseAndChineseSortsByPinyin) {
  CContactList english(0);
  // The names go in unsorted, so insertion has to find places at the front and in the middle:
  // Alice lands before bob, and Bea between the two.
  for (const wchar_t* name : {L"bob", L"Alice", L"carl", L"Bea"}) english.AddContactNumber(name, L"1", 0, true);
  EXPECT_EQ(Names(english), (std::vector<std::wstring>{L"Alice", L"Bea", L"bob", L"carl"}));

  CContactList chinese(1);
  // 张 (zhang), 李 (li), 王 (wang), 安 (an)
  for (const wchar_t* name : {L"\u5F20\u4E09", L"\u674E\u56DB", L"\u738B\u4E94", L"\u5B89\u5B81"})
    chinese.AddContactNumber(name, L"1", 0, true);
  // By code point the order would be 5B89, 5F20, 674E, 738B, with zhang second. The pinyin order
  // an, li, wang, zhang moves it to the end, so this fails if the Chinese list falls back to
  // comparing code points.
  EXPECT_EQ(Names(chinese),
            (std::vector<std::wstring>{L"\u5B89\u5B81", L"\u674E\u56DB", L"\u738B\u4E94", L"\u5F20\u4E09"}));
}

TEST(ContactOrder, ChangingTheLanguageSortsAgain) {
  CContactList list(0);
  for (const wchar_t* name : {L"\u674E", L"Bob", L"\u5F20"}) list.AddContactNumber(name, L"1", 0, true);
  EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"Bob", L"\u5F20", L"\u674E"}));  // by code point
  // No contact is added after this call, so the contacts already held must be sorted again. The
  // two Chinese names swap places, and Bob moves from the front to behind them.
  list.SetLanguage(1);
  EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"\u674E", L"\u5F20", L"Bob"}));  // li, zhang
}

TEST(ContactNumbers, MergeByNameAndKind) {
  CContactList list;
  list.AddContactNumber(L"Ann", L"111", CONTACT_CELL, true);
  list.AddContactNumber(L"Ann", L"111", CONTACT_CELL, true);  // the same again: nothing
  list.AddContactNumber(L"Ann", L"111", CONTACT_HOME, true);  // another type: a second number
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetContact(0)->numbers.size(), 2u);
  // Two numbers are there already and six more are offered, 90 to 95, so eight compete for the
  // places. Those beyond kContactMaxNumbers are dropped without disturbing the earlier ones. A
  // limit above eight would need a longer loop here.
  for (int i = 0; i < 6; ++i) list.AddContactNumber(L"Ann", L"9" + std::to_wstring(i), CONTACT_TEL, true);
  EXPECT_EQ(list.GetContact(0)->numbers.size(), kContactMaxNumbers);
  // A phone's contact of the same name stays apart from the local one, in download order.
  list.AddContactNumber(L"Ann", L"222", CONTACT_TEL, false);
  list.AddContactNumber(L"Bob", L"333", CONTACT_TEL, false);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.PhoneContactCount(), 2);
  // The position counts local and phone contacts together, while phoneIndex counts the phone's own
  // from 0 in the order they came: Bob was the second downloaded, hence 1.
  EXPECT_EQ(list.GetContact(2)->phoneIndex, 1);
}

TEST(ContactNumbers, NamesAndNumbersAreCut) {
  CContactList list;
  // Overlong input is shortened on the way in, not refused. The 30 and 40 characters must stay
  // longer than the two limits for the cut to be exercised.
  list.AddContactNumber(std::wstring(30, L'n'), std::wstring(40, L'5'), 0, true);
  EXPECT_EQ(list.GetContact(0)->name.size(), kContactNameChars);
  EXPECT_EQ(list.GetContact(0)->numbers[0].number.size(), kContactNumberChars);
}

TEST(ContactSearch, InitialsOfLatinAndChineseNames) {
  CContactList list(1);
  for (const wchar_t* name : {L"\u5F20\u4E09", L"zoe", L"Zhu", L"\u674E\u56DB", L"Li"})
    list.AddContactNumber(name, L"1", 0, true);
  // The lower-case key finds 张三 through its pinyin as well as zoe and Zhu, whatever the case of
  // the name. 李四 and Li start with l and stay out.
  auto hits = list.SearchContacts(L"z");
  std::vector<std::wstring> names;
  for (const auto& h : hits) names.push_back(h.contact.name);
  EXPECT_EQ(names.size(), 3u);
  hits = list.SearchContacts(L"ZS");  // 张三 = Zhang San
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].contact.name, L"\u5F20\u4E09");
  // A hit's position is its index in the whole list, not among the hits, so it can be handed
  // straight to GetContact.
  EXPECT_EQ(list.GetContact(hits[0].position)->name, L"\u5F20\u4E09");
  // An empty key filters nothing and returns all five contacts. A key must match in full: "lix"
  // finds nothing although Li shares its first two letters.
  EXPECT_EQ(list.SearchContacts(L"").size(), 5u);
  EXPECT_TRUE(list.SearchContacts(L"lix").empty());
}

TEST(ContactEdit, NameOrNumberAndDelete) {
  CContactList list;
  list.AddContactNumber(L"Ann", L"1", 0, true);
  const std::wstring number = L"77";
  // A null pointer leaves that part of the contact alone, so the same call changes either the
  // number or the name. The third argument picks which of the contact's numbers is replaced; a bad
  // number index or contact position gives 0.
  EXPECT_EQ(list.EditContact(0, nullptr, 0, &number), 1);
  EXPECT_EQ(list.GetContact(0)->numbers[0].number, L"77");
  EXPECT_EQ(list.EditContact(0, nullptr, -1, &number), 0);
  EXPECT_EQ(list.EditContact(5, nullptr, 0, &number), 0);
  const std::wstring name = L"Zed";
  EXPECT_EQ(list.EditContact(0, &name, 0, nullptr), 1);
  bool local = false;
  // The flag tells the caller which kind of contact went. The second delete meets an empty list
  // and returns 0.
  EXPECT_EQ(list.DeleteContact(0, &local), 1);
  EXPECT_TRUE(local);
  EXPECT_EQ(list.DeleteContact(0, &local), 0);
}

TEST(ContactFiles, LocalRecordGoldenBytes) {
  CContactList list;
  list.AddContactNumber(L"Ann", L"12", CONTACT_CELL, true);
  list.AddContactNumber(L"Phone", L"9", CONTACT_TEL, false);  // not in contact.dat
  vemo::ArchiveWriter out;
  list.WriteLocal(out);
  // Integers are four bytes, low byte first. A string is the mark FF FE FF, a length in UTF-16
  // units, then the units themselves, so "Ann" has length 3 and six bytes of text. The count is 1
  // although the list holds two contacts, and the phone index of a local contact is -1, written as
  // four FF bytes.
  EXPECT_EQ(out.Bytes(), ByteList({1,    0,    0,    0,                                  // count
                                   0xFF, 0xFE, 0xFF, 3, 'A',  0,    'n',  0,    'n', 0,  // name
                                   1,    0,    0,    0, 0xFF, 0xFF, 0xFF, 0xFF,          // numbers, phone index
                                   1,    0,    0,    0, 0xFF, 0xFE, 0xFF, 2,    '1', 0, '2', 0}));  // type, number
  CContactList back;
  vemo::ArchiveReader in(out.Bytes());
  back.ReadLocal(in);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(*back.GetContact(0), *list.GetContact(0));
}

TEST(ContactFiles, PhoneFileGoldenBytesAndReadBack) {
  CContactList list;
  list.AddContactNumber(L"B", L"2", CONTACT_HOME, false);
  vemo::ArchiveWriter out;
  // The time has a bit set above the low 32, so writing or reading it as a four-byte value would
  // lose the 1 in the fifth byte and fail both the byte comparison and the read back.
  list.WritePhone(out, 0x0000000163B2F4C0LL);
  EXPECT_EQ(out.Bytes(), ByteList({0xC0, 0xF4, 0xB2, 0x63, 1,    0,    0,    0,  // int64 time
                                   1,    0,    0,    0,                          // phone contacts
                                   0xFF, 0xFE, 0xFF, 1,    'B',  0,              // name
                                   1,    0,    0,    0,    0,    0,    0,    0,  // numbers, phone index 0
                                   3,    0,    0,    0,    0xFF, 0xFE, 0xFF, 1, '2', 0}));
  CContactList back;
  vemo::ArchiveReader in(out.Bytes());
  std::int64_t time = 0;
  ASSERT_TRUE(back.ReadPhone(in, time));
  EXPECT_EQ(time, 0x0000000163B2F4C0LL);
  EXPECT_EQ(back.PhoneContactCount(), 1);
  EXPECT_EQ(*back.GetContact(0), *list.GetContact(0));
}

TEST(ContactFiles, DamagedFilesEndTheReadCleanly) {
  CContactList list;
  for (int i = 0; i < 4; ++i) list.AddContactNumber(L"N" + std::to_wstring(i), L"1", 0, true);
  vemo::ArchiveWriter out;
  list.WriteLocal(out);
  const auto& bytes = out.Bytes();
  // Tries every shorter length, from no bytes at all to one byte missing, so the data ends once
  // inside each field. Only an upper bound is checked, because the number of contacts recovered
  // depends on where the cut falls.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    CContactList back;
    vemo::ArchiveReader in(std::span(bytes.data(), cut));
    back.ReadLocal(in);
    EXPECT_LE(back.Count(), 4);
  }
  // A count far beyond the data reads what is there.
  auto huge = bytes;
  // Byte 3 is the high byte of the count, which turns 4 into 0x7F000004. The reader has to stop at
  // the end of the data instead of relying on the count.
  huge[3] = std::byte{0x7F};
  CContactList back;
  vemo::ArchiveReader in(huge);
  back.ReadLocal(in);
  EXPECT_EQ(back.Count(), 4);
}

// ---- Call log.

TEST(CallLog, NewestFirstAndDownloadedEntries) {
  CCallLog log;
  log.InsertCallRecord({L"1", L"03-14 09:00:00", 5}, CALL_LIST_RECEIVED);
  log.InsertCallRecord({L"2", L"03-14 10:00:00", 6}, CALL_LIST_RECEIVED);
  log.InsertCallRecord({L"3", L"03-13 10:00:00", 7}, CALL_LIST_RECEIVED);
  // Entries are placed by their time and not by when they were inserted: "3" came last but is a
  // day older, so it ends up at position 2.
  EXPECT_EQ(log.GetCallEntry(0, 1)->number, L"2");
  EXPECT_EQ(log.GetCallEntry(2, 1)->number, L"3");
  // The total is the sum of the durations, 5 + 6 + 7.
  EXPECT_EQ(log.GetCallListTotal(1), 18);
  EXPECT_FALSE(log.AddDownloadedCall(L"+4912", 0));
  EXPECT_FALSE(log.AddDownloadedCall(L"12 34", 0));
  EXPECT_TRUE(log.AddDownloadedCall(L"010-1234", 0));
  // A downloaded call carries only its number, so it gets a fixed placeholder time and a duration
  // of 0.
  EXPECT_EQ(*log.GetCallEntry(0, 0), (CALL_RECORD{L"010-1234", L"0000 00-00-00", 0}));
  EXPECT_EQ(log.DeleteCallEntry(3, 1), 0);
  EXPECT_EQ(log.DeleteCallEntry(0, 1), 1);
}

TEST(CallLog, CallrecGoldenBytesAndReadBack) {
  CCallLog log;
  log.InsertCallRecord({L"5", L"t", 1}, CALL_LIST_MISSED);
  vemo::ArchiveWriter out;
  log.Write(out);
  // The three lists follow each other, the missed calls first, and an empty list still writes its
  // zero count. A record is number, time and a four-byte duration.
  EXPECT_EQ(out.Bytes(), ByteList({1, 0, 0, 0, 0xFF, 0xFE, 0xFF, 1, '5', 0, 0xFF, 0xFE, 0xFF, 1, 't', 0, 1, 0, 0, 0,  //
                                   0, 0, 0, 0,                                                                        //
                                   0, 0, 0, 0}));
  CCallLog back;
  // The entry is there to be lost: reading replaces what the log held, so the zero count in the
  // file must empty this list.
  back.InsertCallRecord({L"old", L"x", 1}, CALL_LIST_DIALLED);
  vemo::ArchiveReader in(out.Bytes());
  back.Read(in);
  EXPECT_EQ(back.GetCallCount(CALL_LIST_DIALLED), 0);
  EXPECT_EQ(*back.GetCallEntry(0, 0), (CALL_RECORD{L"5", L"t", 1}));
}

}  // namespace
