// Call-log rows grouped by who called, and the match of a caller's number against the phone book.
#pragma once

#include <telephone/phone_types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct CALL_GROUP {
  std::wstring name;  // the phone-book name of the calls' number, or the number
  std::array<std::int32_t, 10> index{};
  std::int32_t count = 0;
  std::int32_t total = 0;
};

// Two numbers name the same line when, without '+', '-' and ' ', both have at least 7 characters
// and end in the same 7, or, when either is shorter, they are equal and not empty.
bool SameNumber(std::wstring_view a, std::wstring_view b);

// The calls in list order, grouped by the name `lookup` gives each number: at most 10 indexes a
// group, the values of all its calls summed.
std::vector<CALL_GROUP> GroupCalls(const std::vector<CALL_RECORD>& calls,
                                   const std::function<std::wstring(const std::wstring&)>& lookup);

// The phone book's numbers by the key a match is decided on (the last 7 characters, or the whole of
// a shorter number), so a caller is found without walking every contact. The first contact and
// number in list order wins, as a walk of the list would find it.
class CCallerIndex {
 public:
  void Build(const std::vector<CONTACT_RECORD>& contacts);
  // The contact's name and the number's type, or type -1 and the number itself.
  int Find(const std::wstring& number, std::wstring& nameOut) const;
  bool Empty() const { return byKey_.empty(); }

 private:
  struct Hit {
    std::wstring name;
    int type = -1;
  };
  std::unordered_map<std::wstring, Hit> byKey_;
};

// The straightforward walk over every contact and number, kept for comparison.
int FindContactLinear(const std::vector<CONTACT_RECORD>& contacts, const std::wstring& number, std::wstring& nameOut);
