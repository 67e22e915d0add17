// Message queues: one per thread that owns windows or asks for messages. Posting works from any
// thread of any process of the session; sending waits for the result while the waiting thread
// keeps handling messages sent to it.
//
// Retrieval order, as on the platform: sent messages (handled inside GetMessage/PeekMessage, never
// returned), then posted messages in the order they were posted, then WM_QUIT once PostQuitMessage
// was called and no posted message is left, then input (mouse, keys and hot keys from the display
// or injected) in arrival order, then WM_PAINT for a window with an invalid region, then WM_TIMER.
// So what a window posts while it handles a press comes before the release already waiting.
// A filter (window, message range) picks the first matching message in that same order.
#pragma once

#include <functional>

#include <base/wintypes.h>
#include <win/messages.h>

// PeekMessage flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// SendMessageTimeout flags.
constexpr UINT SMTO_NORMAL = 0x0000;
constexpr UINT SMTO_BLOCK = 0x0001;  // do not handle messages sent to the caller while waiting
constexpr UINT SMTO_ABORTIFHUNG = 0x0002;
constexpr UINT SMTO_NOTIMEOUTIFNOTHUNG = 0x0008;

// MsgWaitForMultipleObjects wake masks.
constexpr DWORD QS_KEY = 0x0001;
constexpr DWORD QS_MOUSEMOVE = 0x0002;
constexpr DWORD QS_MOUSEBUTTON = 0x0004;
constexpr DWORD QS_POSTMESSAGE = 0x0008;
constexpr DWORD QS_TIMER = 0x0010;
constexpr DWORD QS_PAINT = 0x0020;
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_HOTKEY = 0x0080;
constexpr DWORD QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr DWORD QS_INPUT = QS_MOUSE | QS_KEY;
constexpr DWORD QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
constexpr DWORD QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;
constexpr DWORD MWMO_INPUTAVAILABLE = 0x0004;

// ---- retrieving --------------------------------------------------------------------------------
// hwnd null: any message of the thread; HWND_THREAD_ONLY: messages posted to the thread itself.
// A range of 0..0 takes every message. GetMessage returns 0 for WM_QUIT, -1 on a bad filter
// window, otherwise non-zero.
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove);
BOOL TranslateMessage(const MSG* msg);  // WM_KEYDOWN of a character key posts WM_CHAR
// The state of a key as of the last key message this thread took from its queue: the high bit
// (a negative result) while it is down, the low bit toggled by each press (Caps Lock).
SHORT GetKeyState(int vk);
SHORT GetAsyncKeyState(int vk);
LRESULT DispatchMessage(const MSG* msg);
// Blocks until the queue has a message (any kind, including a due timer or a pending paint).
BOOL WaitMessage();
DWORD GetQueueStatus(UINT flags);
DWORD GetMessageTime();
LPARAM GetMessageExtraInfo();

// ---- posting -----------------------------------------------------------------------------------
// Posts keep their order per sending thread. A post to another process carries only values: a
// pointer in wParam or lParam is passed on as a number. WM_COPYDATA cannot be posted.
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
BOOL PostThreadMessage(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam);
void PostQuitMessage(int exit_code);

// ---- sending -----------------------------------------------------------------------------------
// To a window of the calling thread the window procedure is called directly; otherwise the
// message is queued for the owner thread and the caller waits, handling messages sent to it.
// Returns 0 when the window does not exist or its owner goes away while the caller waits.
// WM_COPYDATA and WM_SETTEXT carry their data to other processes.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LRESULT SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT flags, UINT timeout_ms,
                           DWORD_PTR* result);
// Queues a sent message without waiting for its result (direct call for the own thread).
BOOL SendNotifyMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// True while the window procedure handles a message sent from another thread.
BOOL InSendMessage();
// Answers the message being handled now; the sender resumes at once.
BOOL ReplyMessage(LRESULT result);

// Same name, same number in every process of the session (case-insensitive); 0 on failure.
UINT RegisterWindowMessage(LPCWSTR name);

// ---- timers ------------------------------------------------------------------------------------
// A window timer posts WM_TIMER(id) to its window; with a callback, DispatchMessage calls it
// instead. Setting an id that runs restarts it. With a null window a new id is returned. 0 ms is
// allowed (the timer is due at every check).
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
// Milliseconds of the message clock (monotonic).
DWORD GetTickCount();

namespace vemo {
class Clock;
namespace win {
// The clock that timers and GetTickCount run on: the system's monotonic clock unless a test puts
// a fake one in place (before it sets timers; null restores the system clock). Waits still sleep
// in real time, so a test on a fake clock looks at its queue with PeekMessage.
void UseMessageClock(const Clock* clock);
}  // namespace win
}  // namespace vemo

// ---- waiting on the queue and on objects -------------------------------------------------------
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms, DWORD wake_mask);
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD timeout_ms, DWORD wake_mask, DWORD flags);

// ---- modal loops -------------------------------------------------------------------------------
// Runs a nested message loop while keep_running() holds. Each message retrieved is offered to
// pre_translate (which returns true when it handled it) before TranslateMessage/DispatchMessage.
// On WM_QUIT the loop ends, posts the quit again for the loop outside, and returns FALSE;
// otherwise it returns TRUE. Loops nest to any depth.
BOOL RunModalLoop(const std::function<bool()>& keep_running, const std::function<bool(MSG&)>& pre_translate = {});

// The wide-character names, for code written against them.
inline BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  return GetMessage(msg, hwnd, filter_min, filter_max);
}
inline BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  return PeekMessage(msg, hwnd, filter_min, filter_max, remove);
}
inline LRESULT DispatchMessageW(const MSG* msg) { return DispatchMessage(msg); }
inline BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return PostMessage(hwnd, msg, wparam, lparam);
}
inline BOOL PostThreadMessageW(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam) {
  return PostThreadMessage(thread_id, msg, wparam, lparam);
}
inline LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return SendMessage(hwnd, msg, wparam, lparam);
}
inline LRESULT SendMessageTimeoutW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT flags, UINT timeout_ms,
                                   DWORD_PTR* result) {
  return SendMessageTimeout(hwnd, msg, wparam, lparam, flags, timeout_ms, result);
}
inline BOOL SendNotifyMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return SendNotifyMessage(hwnd, msg, wparam, lparam);
}
inline UINT RegisterWindowMessageW(LPCWSTR name) { return RegisterWindowMessage(name); }
