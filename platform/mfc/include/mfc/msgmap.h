// Per-class handler tables. Each window class keeps one table that binds window messages, control
// commands and notifications to its handler methods, and chains to its base class's table; a
// message goes to the first entry found, searching the most derived table first.
//
//   const CMessageMap& CClockDlg::GetThisMessageMap() {
//     static const CMessageMap map{&CDialog::GetThisMessageMap(), {
//         On::Message<&CClockDlg::OnAppMessage>(WM_CORE_COMMAND),
//         On::Command<&CClockDlg::OnNew>(1011),
//         On::Timer<&CClockDlg::OnTimer>(),
//         On::Paint<&CClockDlg::OnPaint>(),
//     }};
//     return map;
//   }
//
// The entry builders check each handler's signature at compile time.
#pragma once

#include <initializer_list>
#include <type_traits>
#include <vector>

#include <base/wintypes.h>
#include <win/dialog.h>
#include <win/messages.h>

class CWnd;

struct MessageEntry {
  enum class Kind { kMessage, kRegistered, kCommand, kNotify };
  Kind kind = Kind::kMessage;
  UINT first = 0;  // message range (kMessage), or control id range (kCommand, kNotify)
  UINT last = 0;
  UINT code = 0;                     // notification code (kCommand, kNotify)
  const UINT* registered = nullptr;  // the variable holding a registered message's number
  LRESULT (*invoke)(CWnd& wnd, UINT msg, WPARAM wparam, LPARAM lparam) = nullptr;
};

class CMessageMap {
 public:
  CMessageMap(const CMessageMap* base, std::initializer_list<MessageEntry> entries) : base_(base), entries_(entries) {}

  const CMessageMap* base() const { return base_; }
  // The handler of a window message (not WM_COMMAND or WM_NOTIFY), or null.
  const MessageEntry* FindMessage(UINT message) const;
  // The handler of a control's command or notification, or null.
  const MessageEntry* FindCommand(MessageEntry::Kind kind, UINT id, UINT code) const;

 private:
  const CMessageMap* base_;
  std::vector<MessageEntry> entries_;
};
