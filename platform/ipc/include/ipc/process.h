// Processes: start with an argument vector (never through a shell), wait, exit codes, termination.
//
// The program path is a virtual path (vpath.h) or a host path starting with '/'. When a virtual
// path names a missing file ending in ".exe", the same path without ".exe" is used, since host
// programs carry no extension. The command line is split the way the device does: blanks
// separate arguments, double quotes group and are removed, backslashes are kept as they are.
// The child gets argv[0] = the host path, then the arguments; it inherits no descriptor.
// A process handle is signalled once the process has ended. Every child is reaped as soon as it
// ends, whether or not a handle to it is open; the handles keep its exit code.
#pragma once

#include <base/handle.h>
#include <base/wintypes.h>

#include <string>
#include <string_view>
#include <vector>

constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD PROCESS_ALL_ACCESS = 0x001F0FFF;
constexpr DWORD PROCESS_TERMINATE = 0x0001;
constexpr DWORD SYNCHRONIZE = 0x00100000;
constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD CREATE_SUSPENDED = 0x00000004;

struct PROCESS_INFORMATION {
  HANDLE hProcess = nullptr;
  HANDLE hThread = nullptr;
  DWORD dwProcessId = 0;
  DWORD dwThreadId = 0;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

struct STARTUPINFOW {
  DWORD cb = 0;
};
using LPSTARTUPINFOW = STARTUPINFOW*;

// applicationName is the program; when it is null the first argument of the command line is.
// hThread is a second handle to the same process (its primary thread ends with it).
// CREATE_SUSPENDED is not supported (ERROR_NOT_SUPPORTED). On failure the last error tells why
// (ERROR_FILE_NOT_FOUND when the program does not exist or cannot be run).
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                    LPPROCESS_INFORMATION processInformation);
#define CreateProcess CreateProcessW

// STILL_ACTIVE while it runs; the exit status once it ended (a process ended by TerminateProcess
// gives the code passed there, one killed by another signal 128 + the signal). For a process that
// is not our child the code after its end is unknown and given as 0.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetProcessId(HANDLE process);
DWORD GetCurrentProcessId();
DWORD GetCurrentThreadId();
HANDLE OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId);

namespace vemo {

// Splits a command line the way the device's programs receive it (see above).
std::vector<std::wstring> SplitCommandLine(std::wstring_view commandLine);

// Joins arguments into a command line that SplitCommandLine gives back (arguments with blanks or
// empty ones are quoted; an argument cannot contain a double quote).
std::wstring JoinCommandLine(const std::vector<std::wstring>& arguments);

// The host program a path names (virtual or host path, ".exe" rule above), or empty.
std::string ResolveProgramPath(std::wstring_view path);

}  // namespace vemo
