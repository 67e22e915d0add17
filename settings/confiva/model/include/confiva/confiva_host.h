// What Confiva's page models need from the system: parameters and a line to Manager. The program
// forwards to Core; tests record.
#pragma once

#include <base/wintypes.h>

#include <cstddef>
#include <string>

namespace vemo::confiva {

class IConfivaHost {
 public:
  virtual ~IConfivaHost() = default;
  // The stored integer; a missing name is created with the default.
  virtual int GetIntParam(const wchar_t* name, int defaultValue) = 0;
  // The stored text, at most maxChars characters; empty when missing.
  virtual std::wstring GetStrParam(const wchar_t* name, std::size_t maxChars) = 0;
  virtual void SetIntParam(const wchar_t* name, int value) = 0;
  virtual void SaveParams() = 0;
  // A command code with its value to Manager (app 0).
  virtual void SendToManager(DWORD code, int value) = 0;
};

// The host of the running program: Core's parameter store and SendAppMsg.
IConfivaHost& CoreConfivaHost();

}  // namespace vemo::confiva
