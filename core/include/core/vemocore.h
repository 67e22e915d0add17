// Core services: the registry of running programs and the command message between them, program
// start and end, the shared parameter store with its file, the well-known paths and the trace
// buffer. All of it lives in one section of memory that every process of the session shares.
#pragma once

#include <core/coretypes.h>

class CVemoCore {
 public:
  CVemoCore() {}
  CVemoCore& operator=(const CVemoCore&) { return *this; }

  // ---- Registry. An id outside 0..39 is never an error: it gives 0 or null and changes nothing.

  static unsigned long GetAppStatus(int id);
  // Stores the status. Manager (app 0) is told CORE_CMD_APP_EXITED when an entry is cleared (status
  // 0) and CORE_CMD_APP_STATUS_CHANGED when a running status changes; an unchanged status and a
  // change from 0 post nothing.
  static void SetAppStatus(int id, unsigned long status);
  static void SetAppMainWnd(int id, HWND window);
  // The stored window while status bit 0 is set, else null.
  static HWND GetAppMainWnd(int id);
  // The process handle of the last RunApp of the id. Handles belong to the process that called
  // RunApp; any other process gets null.
  static HANDLE GetAppProcessHandle(int id);
  static unsigned long GetAppProcessID(int id);
  // 1 when the app runs. An unwatched entry whose window has gone (or was never stored) is cleared.
  static int IsAppRunning(int id);
  // Starts the program at `path` (a device path such as "\Vemo\Radio") with the optional command
  // line. A running id is only brought to the front (watch 0) or started once more without being
  // recorded (watch non-zero). A watched start marks the app running and has the process watcher
  // clear it when the process ends. 1 on success, 0 for a null path or a process that cannot start.
  static int RunApp(int id, const wchar_t* path, int watch, const wchar_t* commandLine);
  // Asks the app to close (CORE_CMD_EXIT, lParam 99); the video player is given up to 1 s to clear
  // its window. A watched app without a window is terminated.
  static void EndApp(int id);
  // Posts WM_CORE_COMMAND (wParam code, lParam value) to the app's main window. Note the order:
  // value before code. 1 when posted.
  static int SendAppMsg(int id, int lParam, unsigned long code);
  // Posts WM_CORE_COMMAND to every running app with a window.
  static void SendBroadcastMsg(int lParam, unsigned long code);

  // ---- Parameter store. Names are cut to 31 characters and looked up in that form.
  // Text values (PARAM_STRING, PARAM_TEMP_STRING) are handed over as wide text: SetParam's `data`
  // points at the terminated text and `length` counts its stored form, (characters + 1) x 2 bytes;
  // GetParam writes the text back as terminated wide characters, length / 2 of them. Other types are
  // raw bytes.

  // The value's length in bytes; 0 when the name is null or not found. `out`, when not null, must
  // hold PARAM_VALUE_BYTES bytes, or PARAM_TEXT_CHARS wide characters for a text value.
  static int GetParam(const wchar_t* name, void* out);
  // As above with the size of `out` in bytes: a value that does not fit is not copied and 0 is
  // returned.
  static int GetParam(const wchar_t* name, void* out, int outBytes);
  // 0 when name or data is null, the name is empty or holds control characters or '=', the length is
  // outside 1..256, a text holds control characters, or the table is full.
  static int SetParam(const wchar_t* name, PARAM_TYPE type, const void* data, int length);
  // The stored integer; a missing name is created as PARAM_INT with the default.
  static int GetIntParam(const wchar_t* name, int defaultValue);
  // 1 when found (text copied to `out`, which must hold PARAM_TEXT_CHARS characters). A missing name
  // with a default: the default is copied to `out`, stored as PARAM_STRING, and 0 returned. Missing
  // without default: 0 and `out` untouched.
  static int GetStrParam(const wchar_t* name, wchar_t* out, const wchar_t* defaultValue);
  // As above with the capacity of `out` in characters, terminator included; longer text is cut.
  static int GetStrParam(const wchar_t* name, wchar_t* out, int outChars, const wchar_t* defaultValue);
  // Reads the parameter file into the table from its first slot on and remembers the path for
  // SaveParams. 0 only when the file cannot be opened.
  static int LoadParams(const wchar_t* path);
  // Writes the saved types (PARAM_INT, PARAM_STRING) to the file of the last successful load. The
  // file is replaced atomically under a lock shared by all processes. 0 when no load succeeded or
  // the write failed.
  static int SaveParams();

  // ---- Paths. Paths are device paths ("\Vemo\Config.ini").

  // Copies the path into the shared home path (cut to 259 characters); null changes nothing.
  static void SetHomePath(const wchar_t* path);
  // The shared home path; "\Vemo" until one is set. The text stays valid until the calling thread
  // calls GetHomePath again.
  static const wchar_t* GetHomePath();
  // where non-zero: a name beginning with '\' as it stands, any other joined to the home path.
  // where 0: the profile folder "\NAND FLASH\Profile" (created when missing), '\', the name.
  // `out` must hold MAX_PATH characters; a result that would not fit gives an empty text.
  static void GetPath(wchar_t* out, const wchar_t* name, int where);
  static void GetPath(wchar_t* out, int outChars, const wchar_t* name, int where);
};

// ---- Trace.
// The trace entry point of the whole system. It records nothing.
void Tracewin(const wchar_t* tag, const wchar_t* format, ...);
// The trace console's main window, kept in the shared section.
void SetTracewinWnd(HWND window);
HWND GetTracewinWnd();
// Takes the shared trace text: copies it into `out`, which must hold CORE_TRACE_CHARS characters,
// and empties it, so that text announced twice is shown once.
void GetTracewinInfo(wchar_t* out);
// Adds text behind the shared trace text for the trace console to take with GetTracewinInfo once
// it is told CORE_CMD_TRACE_TEXT. Writers of several processes may add at once; none overwrites
// another. While the text is too full to take it, waits (up to 2 s) for the console to empty it.
// 1 when added, 0 for null or when no room came; a text longer than the whole buffer is cut to it.
int AppendTracewinInfo(const wchar_t* text);
