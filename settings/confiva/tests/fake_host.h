// A parameter store and a Manager that record, for the page models.
#pragma once

#include <confiva/confiva_host.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vemo::confiva::testing {

class FakeHost : public IConfivaHost {
 public:
  // The first read stores its default, so a later read with another default still gets the first:
  // 10, then 5, returns 10 both times. Tests can therefore also find in ints what was only read.
  int GetIntParam(const wchar_t* name, int defaultValue) override {
    return ints.try_emplace(name, defaultValue).first->second;
  }
  std::wstring GetStrParam(const wchar_t* name, std::size_t maxChars) override {
    // A missing name reads as empty text; a longer value is cut to maxChars characters.
    const auto found = strings.find(name);
    return found == strings.end() ? std::wstring{} : found->second.substr(0, maxChars);
  }
  void SetIntParam(const wchar_t* name, int value) override { ints[name] = value; }
  void SaveParams() override { ++saves; }
  void SendToManager(DWORD code, int value) override { sent.emplace_back(code, value); }

  std::map<std::wstring, int> ints;
  std::map<std::wstring, std::wstring> strings;
  int saves = 0;
  std::vector<std::pair<DWORD, int>> sent;
};

}  // namespace vemo::confiva::testing
