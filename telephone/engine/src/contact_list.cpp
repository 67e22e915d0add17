/*
 * Keeps local and phone contacts together in one vector, with names compared under the collation
 * rules of the chosen language. The sign of phoneIndex tells the kinds apart: negative is local,
 * zero or above came from the phone. That sign decides which contact may take a number, what a
 * clear removes and which archive a record is written to. New and loaded records go through
 * InsertContact, which finds their place by binary search using the same collator that SetLanguage
 * sorts with.
 */
#include <telephone/contact_list.h>

#include <base/strings.h>
#include <util/charset.h>

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cwctype>

namespace {

// ICU locale of each skin language (VEMO_LANG order); Chinese sorts by pinyin.
const char* LocaleOf(int language) {
  // The position in the table is the language number, so the second "en", at index 5, must stay:
  // removing it would shift each later language, and 6 would no longer give "tr".
  static constexpr const char* kLocales[] = {"en",
                                             "zh@collation=pinyin",
                                             "zh_Hant@collation=pinyin",
                                             "fr",
                                             "ru",
                                             "en",
                                             "tr",
                                             "pt",
                                             "es",
                                             "de",
                                             "pl",
                                             "nl",
                                             "el",
                                             "cs",
                                             "fa",
                                             "ar",
                                             "he",
                                             "it",
                                             "th",
                                             "ja",
                                             "ko",
                                             "vi",
                                             "id"};
  if (language < 0 || language >= static_cast<int>(std::size(kLocales))) return "en";
  return kLocales[language];
}

icu::UnicodeString ToUnicode(const std::wstring& text) {
  icu::UnicodeString out;
  // Appends by code point, so where wchar_t is 32 bits wide a character above 0xFFFF becomes the
  // two UTF-16 units ICU expects.
  for (wchar_t c : text) out.append(static_cast<UChar32>(c));
  return out;
}

std::wstring Cut(const std::wstring& text, std::size_t chars) { return text.substr(0, chars); }

void UpperCase(std::wstring& text) {
  for (auto& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
}

}  // namespace

struct CContactCollator::Impl {
  std::unique_ptr<icu::Collator> collator;
};

CContactCollator::CContactCollator(int language) : impl_(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->collator.reset(icu::Collator::createInstance(icu::Locale::createFromName(LocaleOf(language)), status));
  // An empty collator is a valid state: Compare then falls back to plain wstring comparison.
  if (U_FAILURE(status)) impl_->collator.reset();
}

CContactCollator::~CContactCollator() = default;

// Callers may rely on the sign only, since the fallback comparison can return values other than
// -1, 0 and 1.
int CContactCollator::Compare(const std::wstring& a, const std::wstring& b) const {
  if (!impl_->collator) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  const auto result = impl_->collator->compare(ToUnicode(a), ToUnicode(b), status);
  if (U_FAILURE(status)) return a.compare(b);
  return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0);
}

CContactList::CContactList(int language) : collator_(std::make_unique<CContactCollator>(language)) {}

void CContactList::SetLanguage(int language) {
  collator_ = std::make_unique<CContactCollator>(language);
  // Existing contacts must be reordered as soon as the collator changes, because InsertContact's
  // binary search assumes the order of the current one. The stable sort leaves names that compare
  // equal in their previous order.
  std::stable_sort(contacts_.begin(), contacts_.end(), [this](const CONTACT_RECORD& a, const CONTACT_RECORD& b) {
    return collator_->Compare(a.name, b.name) < 0;
  });
}

void CContactList::AddContactNumber(const std::wstring& name, const std::wstring& number, int type, bool local) {
  // Stored names are already cut, so the search has to use the cut form too; otherwise an overlong
  // name would never match its own contact and each call would add another.
  const std::wstring cutName = Cut(name, kContactNameChars);
  const CONTACT_NUMBER entry{type, Cut(number, kContactNumberChars)};
  for (auto& contact : contacts_) {
    // Numbers go to a contact of their own kind: a pushed card never lands in the phone's file (which is
    // dropped at disconnection) and a download never changes contact.dat.
    if ((contact.phoneIndex >= 0) == local) continue;
    // This is an exact match, not a collator one, so names differing only in case stay separate
    // contacts. The first match settles the call: a number it already has, or one beyond the
    // limit, is dropped without creating a second contact.
    if (contact.name != cutName) continue;
    if (std::find(contact.numbers.begin(), contact.numbers.end(), entry) != contact.numbers.end()) return;
    if (contact.numbers.size() < kContactMaxNumbers) contact.numbers.push_back(entry);
    return;
  }
  CONTACT_RECORD record;
  record.name = cutName;
  record.numbers.push_back(entry);
  // The counter advances only for phone contacts: starting from zero, the first gets 0 and the
  // next 1.
  record.phoneIndex = local ? -1 : phoneCount_++;
  InsertContact(std::move(record));
}

int CContactList::InsertContact(CONTACT_RECORD record) {
  record.name = Cut(record.name, kContactNameChars);
  if (record.numbers.size() > kContactMaxNumbers) record.numbers.resize(kContactMaxNumbers);
  // upper_bound places the record after names that compare equal: adding B to A, B, B, C gives
  // position 3.
  auto at = std::upper_bound(
      contacts_.begin(), contacts_.end(), record,
      [this](const CONTACT_RECORD& a, const CONTACT_RECORD& b) { return collator_->Compare(a.name, b.name) < 0; });
  if (at == contacts_.end()) changed_ = true;
  // Must be computed before the insert, which may reallocate and invalidate the iterator.
  const int position = static_cast<int>(at - contacts_.begin());
  contacts_.insert(at, std::move(record));
  return position;
}

const CONTACT_RECORD* CContactList::GetContact(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return &contacts_[i];
}

// A non-null name means a rename, and number is then ignored. Otherwise the number goes into the
// given slot. Returns 1 on success and 0 when the request is refused.
int CContactList::EditContact(int i, const std::wstring* name, int slot, const std::wstring* number) {
  if (i < 0 || i >= Count()) return 0;
  CONTACT_RECORD& record = contacts_[i];
  if (name != nullptr) {
    record.name = Cut(*name, kContactNameChars);
  } else {
    if (slot < 0 || number == nullptr) return 0;
    if (slot >= static_cast<int>(kContactMaxNumbers)) return 0;
    if (slot >= static_cast<int>(record.numbers.size())) {
      // Slots must stay contiguous, so only the next free one can be added: with two numbers
      // stored, slot 2 may append but slot 3 is refused.
      if (slot != static_cast<int>(record.numbers.size())) return 0;
      record.numbers.push_back(CONTACT_NUMBER{CONTACT_TEL, {}});
    }
    // Only the text is replaced; an existing slot keeps its type, while a slot just added has
    // CONTACT_TEL.
    record.numbers[slot].number = Cut(*number, kContactNumberChars);
  }
  if (record.phoneIndex > 0 && slot == 0) record.phoneIndex = 0;
  changed_ = true;
  return 1;
}

int CContactList::SetContactNumbers(int i, std::vector<CONTACT_NUMBER> numbers) {
  if (i < 0 || i >= Count()) return 0;
  if (numbers.size() > kContactMaxNumbers) numbers.resize(kContactMaxNumbers);
  for (CONTACT_NUMBER& number : numbers) number.number = Cut(number.number, kContactNumberChars);
  contacts_[i].numbers = std::move(numbers);
  changed_ = true;
  return 1;
}

int CContactList::DeleteContact(int i, bool* wasLocal) {
  if (i < 0 || i >= Count()) return 0;
  // Read before the erase, since afterwards index i refers to the following contact or to none.
  // The caller's flag is written only when a deletion takes place.
  const bool local = contacts_[i].phoneIndex < 0;
  if (!local && phoneCount_ > 0) --phoneCount_;
  contacts_.erase(contacts_.begin() + i);
  changed_ = true;
  if (wasLocal) *wasLocal = local;
  return 1;
}

void CContactList::DeleteAllContacts() {
  contacts_.clear();
  phoneCount_ = 0;
}

void CContactList::ClearPhoneContacts() {
  std::erase_if(contacts_, [](const CONTACT_RECORD& c) { return c.phoneIndex >= 0; });
  // Restarting the counter lets the next download number its contacts from 0 again.
  phoneCount_ = 0;
}

void CContactList::ClearLocalContacts() {
  std::erase_if(contacts_, [](const CONTACT_RECORD& c) { return c.phoneIndex < 0; });
}

// Finds names that begin with the key, ignoring case. An empty key matches each contact. The index
// stored in a hit is the position in the full list, not among the hits.
std::vector<SEARCH_HIT> CContactList::SearchContacts(const std::wstring& key) const {
  std::wstring upperKey = key;
  UpperCase(upperKey);
  std::vector<SEARCH_HIT> hits;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    const std::wstring& name = contacts_[i].name;
    // Skipping shorter names also keeps name[k] within bounds below.
    if (name.size() < upperKey.size()) continue;
    bool match = true;
    for (std::size_t k = 0; k < upperKey.size() && match; ++k) {
      wchar_t c = name[k];
      // Characters in this range are replaced by their converted form before upper-casing, so a
      // Chinese name can be found by typing Latin letters.
      if (c >= 0x4E00 && c <= 0x9FFF) c = CCharsetUtil::ChineseUnicodeToAscii(c);
      c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
      match = c == upperKey[k];
    }
    if (match) hits.push_back(SEARCH_HIT{contacts_[i], static_cast<int>(i)});
  }
  return hits;
}

// The number count precedes phoneIndex and the type and number pairs; ReadRecord depends on
// exactly this sequence.
void CContactList::WriteRecord(vemo::ArchiveWriter& out, const CONTACT_RECORD& record) {
  out.WriteString(record.name);
  out.WriteLong(static_cast<std::int32_t>(record.numbers.size()));
  out.WriteLong(record.phoneIndex);
  for (const auto& n : record.numbers) {
    out.WriteLong(n.type);
    out.WriteString(n.number);
  }
}

bool CContactList::ReadRecord(vemo::ArchiveReader& in, CONTACT_RECORD& record) {
  std::int32_t count = 0;
  if (!in.ReadString(record.name) || !in.ReadLong(count) || !in.ReadLong(record.phoneIndex)) return false;
  if (count < 0) return false;
  record.name = Cut(record.name, kContactNameChars);
  record.numbers.clear();
  for (std::int32_t k = 0; k < count; ++k) {
    CONTACT_NUMBER n;
    if (!in.ReadLong(n.type) || !in.ReadString(n.number)) return false;
    n.number = Cut(n.number, kContactNumberChars);
    // Numbers beyond the limit are still read and then discarded, because stopping early would
    // leave the archive in the middle of this record and misalign the next one.
    if (record.numbers.size() < kContactMaxNumbers) record.numbers.push_back(std::move(n));
  }
  return true;
}

void CContactList::WriteLocal(vemo::ArchiveWriter& out) const {
  // The count has to use the same test as the loop below, as ReadLocal trusts it to know how many
  // records follow.
  const auto local = std::count_if(contacts_.begin(), contacts_.end(), [](auto& c) { return c.phoneIndex < 0; });
  out.WriteLong(static_cast<std::int32_t>(local));
  for (const auto& c : contacts_)
    if (c.phoneIndex < 0) WriteRecord(out, c);
}

void CContactList::ReadLocal(vemo::ArchiveReader& in) {
  std::int32_t count = 0;
  if (!in.ReadLong(count)) return;
  for (std::int32_t i = 0; i < count; ++i) {
    CONTACT_RECORD record;
    if (!ReadRecord(in, record)) return;
    // Whatever index was stored, a record from this archive becomes local. Loading adds to the
    // contacts already present.
    record.phoneIndex = -1;
    InsertContact(std::move(record));
  }
}

void CContactList::WritePhone(vemo::ArchiveWriter& out, std::int64_t downloadTime) const {
  // The time is split into two 32-bit halves, low first: 0x100000002 is written as 2, then 1.
  out.WriteDword(static_cast<std::uint32_t>(downloadTime & 0xFFFFFFFF));
  out.WriteDword(static_cast<std::uint32_t>(static_cast<std::uint64_t>(downloadTime) >> 32));
  const auto phone = std::count_if(contacts_.begin(), contacts_.end(), [](auto& c) { return c.phoneIndex >= 0; });
  out.WriteLong(static_cast<std::int32_t>(phone));
  for (const auto& c : contacts_)
    if (c.phoneIndex >= 0) WriteRecord(out, c);
}

// The result only tells whether the download time was read. A missing count or a broken record
// still gives true, with the contacts read so far kept.
bool CContactList::ReadPhone(vemo::ArchiveReader& in, std::int64_t& downloadTime) {
  std::uint32_t low = 0, high = 0;
  if (!in.ReadDword(low) || !in.ReadDword(high)) return false;
  downloadTime = static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
  std::int32_t count = 0;
  if (!in.ReadLong(count)) return true;
  for (std::int32_t i = 0; i < count; ++i) {
    CONTACT_RECORD record;
    if (!ReadRecord(in, record)) break;
    // A negative index would make the record local, so it gets the current count instead; other
    // stored indexes are kept.
    if (record.phoneIndex < 0) record.phoneIndex = phoneCount_;
    ++phoneCount_;
    InsertContact(std::move(record));
  }
  return true;
}
