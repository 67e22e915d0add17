// A host for the tuner model that records, in one ordered log, every code sent and every message
// posted, and keeps parameters in a map.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <radio/radio_tuner.h>
#include <tuners/tuner_messages.h>

namespace radio_test {

struct Event {
  enum Kind { kSend, kPost, kWait } kind;
  DWORD value;  // the code, the message or the milliseconds
  WPARAM wparam = 0;
  bool operator==(const Event&) const = default;
};

inline Event Send(DWORD code) { return {Event::kSend, code}; }
inline Event Post(UINT message, WPARAM wparam = 0) { return {Event::kPost, message, wparam}; }

class FakeRadioHost : public IRadioHost {
 public:
  std::vector<Event> log;
  std::map<std::wstring, int> params;
  int saves = 0;

  void SendCommand(DWORD code) override { log.push_back(Send(code)); }
  void Notify(UINT message, WPARAM wparam) override { log.push_back(Post(message, wparam)); }
  int GetIntParam(const wchar_t* name, int defaultValue) override {
    auto [it, inserted] = params.emplace(name, defaultValue);
    return it->second;
  }
  void SaveIntParam(const wchar_t* name, int value) override {
    params[name] = value;
    ++saves;
  }
  void Wait(DWORD milliseconds) override { log.push_back({Event::kWait, milliseconds}); }

  std::vector<DWORD> Sent() const {
    std::vector<DWORD> codes;
    for (const Event& e : log) {
      if (e.kind == Event::kSend) codes.push_back(e.value);
    }
    return codes;
  }
  std::vector<UINT> Posted() const {
    std::vector<UINT> messages;
    for (const Event& e : log) {
      if (e.kind == Event::kPost) messages.push_back(e.value);
    }
    return messages;
  }
};

// Fills a preset slot as a stored station.
inline void Store(CRadioTuner& tuner, int band, int slot, int freq, const std::wstring& name = L"S") {
  RADIO_PRESET& record = tuner.Bank(band)[slot];
  record.freq = freq;
  record.name = name;
  record.valid = 1;
}

inline std::ostream& operator<<(std::ostream& os, const Event& e) {
  static const char* const kinds[] = {"send", "post", "wait"};
  return os << kinds[e.kind] << "(" << e.value << "," << e.wparam << ")";
}

}  // namespace radio_test
