/*
 * Decides whether two phone numbers mean the same line, and uses that to name callers and group
 * calls. Numbers are first stripped of '+', '-' and spaces; the index then turns the match into a
 * lookup of one key, which must agree with SameNumber or index and walk would give different
 * names. GroupCalls knows nothing of the phone book: it groups by whatever name its `lookup`
 * returns.
 */
#include "call_groups.h"

#include <algorithm>

namespace {

constexpr std::size_t kMatchDigits = 7;

std::wstring Stripped(std::wstring_view number) {
  std::wstring out;
  out.reserve(number.size());
  for (const wchar_t c : number) {
    if (c != L'+' && c != L'-' && c != L' ') out.push_back(c);
  }
  return out;
}

// The part of a stripped number a match compares: its last 7 characters, or all of a shorter one.
// Long and short keys never meet, as long and short numbers never match.
std::wstring MatchKey(const std::wstring& stripped) {
  // "+49 170-1234567" gives "L1234567" and "12345" gives "S12345".
  if (stripped.size() >= kMatchDigits) return L"L" + stripped.substr(stripped.size() - kMatchDigits);
  return L"S" + stripped;
}

}  // namespace

bool SameNumber(std::wstring_view a, std::wstring_view b) {
  const std::wstring x = Stripped(a);
  const std::wstring y = Stripped(b);
  if (x.size() >= kMatchDigits && y.size() >= kMatchDigits) {
    return x.compare(x.size() - kMatchDigits, kMatchDigits, y, y.size() - kMatchDigits, kMatchDigits) == 0;
  }
  return !x.empty() && x == y;
}

std::vector<CALL_GROUP> GroupCalls(const std::vector<CALL_RECORD>& calls,
                                   const std::function<std::wstring(const std::wstring&)>& lookup) {
  std::vector<CALL_GROUP> groups;
  std::unordered_map<std::wstring, std::size_t> byName;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::wstring name = lookup(calls[i].number);
    // A new name is mapped to the position the push_back below fills. Positions stay valid when
    // the vector grows, where pointers would not.
    const auto [found, added] = byName.try_emplace(name, groups.size());
    if (added) {
      CALL_GROUP group;
      group.name = name;
      groups.push_back(std::move(group));
    }
    CALL_GROUP& group = groups[found->second];
    // An eleventh call is no longer listed, but its value still goes into the total.
    if (group.count < static_cast<std::int32_t>(group.index.size())) {
      group.index[static_cast<std::size_t>(group.count++)] = static_cast<std::int32_t>(i);
    }
    group.total += calls[i].value;
  }
  return groups;
}

void CCallerIndex::Build(const std::vector<CONTACT_RECORD>& contacts) {
  byKey_.clear();
  for (const CONTACT_RECORD& contact : contacts) {
    for (std::size_t n = 0; n < contact.numbers.size() && n < kContactMaxNumbers; ++n) {
      const CONTACT_NUMBER& number = contact.numbers[n];
      // Type -1 ends a contact's numbers, here and in the walk alike.
      if (number.type == -1) break;
      const std::wstring stripped = Stripped(number.number);
      if (stripped.empty()) continue;
      // Keeps an entry already there, so the earliest contact wins a shared key.
      byKey_.try_emplace(MatchKey(stripped), Hit{contact.name, number.type});
    }
  }
}

int CCallerIndex::Find(const std::wstring& number, std::wstring& nameOut) const {
  const std::wstring stripped = Stripped(number);
  if (!stripped.empty()) {
    if (const auto hit = byKey_.find(MatchKey(stripped)); hit != byKey_.end()) {
      nameOut = hit->second.name;
      return hit->second.type;
    }
  }
  nameOut = number;
  return -1;
}

int FindContactLinear(const std::vector<CONTACT_RECORD>& contacts, const std::wstring& number, std::wstring& nameOut) {
  for (const CONTACT_RECORD& contact : contacts) {
    for (std::size_t n = 0; n < contact.numbers.size() && n < kContactMaxNumbers; ++n) {
      if (contact.numbers[n].type == -1) break;
      if (SameNumber(contact.numbers[n].number, number)) {
        nameOut = contact.name;
        return contact.numbers[n].type;
      }
    }
  }
  nameOut = number;
  return -1;
}
