/*
 * Tests how child processes are started, waited for, ended and reaped. Scripts written under the
 * session root are started by virtual path, system programs by host path, and results come back as
 * exit codes or as files the scripts write. Run covers the plain sequence of start, wait, read the
 * code and close both handles; the tests of process lifetime do these steps by hand to change
 * their order. The reaping tests check by process id that an ended child was collected.
 */
#include <ipc/process.h>
#include <ipc/sync.h>

#include <base/strings.h>

#include <support/child_reaping.h>
#include <support/scoped_session.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vemo::test::ReapedWithin;

// A file that cannot be opened gives an empty string, so a missing result shows up as a failed
// comparison.
std::string ReadHost(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

class ProcessTest : public vemo::test::SessionTest {
 protected:
  // Writes an executable script under the root, e.g. "Vemo/tool".
  void WriteProgram(const std::string& relative, const std::string& body) {
    session_.WriteFile(relative, "#!/bin/sh\n" + body + "\n");
    // The execute permission matters: a file that cannot be run is reported as not found, as
    // MissingOrNonExecutableProgramsFail checks.
    fs::permissions(session_.HostPath(relative), fs::perms(0755));
  }

  static DWORD Run(const wchar_t* program, const wchar_t* arguments, DWORD timeoutMs = 20'000) {
    // Copied because CreateProcessW takes the command line as a writable buffer, which a literal
    // is not.
    std::wstring line = arguments ? arguments : L"";
    PROCESS_INFORMATION info;
    if (!CreateProcessW(program, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info)) {
      ADD_FAILURE() << "CreateProcess failed: " << GetLastError();
      // Above 255, the highest code a program can exit with here, so it never equals a code a test
      // expects from a program.
      return 0xDEAD;
    }
    EXPECT_EQ(WaitForSingleObject(info.hProcess, timeoutMs), WAIT_OBJECT_0);
    DWORD code = 0xDEAD;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return code;
  }
};

TEST(SplitCommandLine, QuotesGroupAndBackslashesStay) {
  // Spaces and tabs separate arguments, and double quotes group text and are dropped. A backslash
  // is an ordinary character even before a quote: in the last case it stays, and the quote after
  // it opens a group, giving a\b c. Empty quotes give an empty argument, and a missing closing
  // quote is taken to be at the end of the line.
  const struct {
    const wchar_t* line;
    std::vector<std::wstring> arguments;
  } cases[] = {
      {L"", {}},
      {L"   ", {}},
      {L"a b\tc", {L"a", L"b", L"c"}},
      {L"\"\\Storage Card\\Game\\rom.bin\" -x", {L"\\Storage Card\\Game\\rom.bin", L"-x"}},
      {L"C:\\path\\ \\\\server\\", {L"C:\\path\\", L"\\\\server\\"}},
      {L"pre\"fix with\"post", {L"prefix withpost"}},
      {L"\"\" x", {L"", L"x"}},
      {L"\"unterminated quote", {L"unterminated quote"}},
      {L"a\\\"b c\"", {L"a\\b c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vemo::SplitCommandLine(c.line), c.arguments) << vemo::WideToUtf8(c.line);
  }
  // Joining has to quote arguments that are empty or hold spaces. Without quotes the first would
  // split into three and the second would vanish.
  const std::vector<std::wstring> arguments = {L"\\USB Disk\\a b.mp3", L"", L"plain"};
  EXPECT_EQ(vemo::SplitCommandLine(vemo::JoinCommandLine(arguments)), arguments);
}

TEST_F(ProcessTest, VirtualProgramPathWithExeRunsTheHostProgramWithArguments) {
  // printf repeats its format for each argument, so the bars show where one ends and the next
  // begins.
  WriteProgram("Vemo/tool", "printf '%s|' \"$0\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\nexit 3");
  // The path finds Vemo/tool: case is ignored and ".exe" is dropped. The last two arguments must
  // arrive exactly as written, which shows that no shell evaluates the line; single quotes do not
  // group and are kept.
  EXPECT_EQ(Run(L"\\VEMO\\Tool.exe", L"\"\\USB Disk\\My Music\" -p 7 'x;rm' $(id)"), 3u);
  EXPECT_EQ(ReadHost(session_.HostPath("Vemo/args.txt")),
            session_.HostPath("Vemo/tool").string() + "|\\USB Disk\\My Music|-p|7|'x;rm'|$(id)|");
}

TEST_F(ProcessTest, ProgramCanComeFromTheCommandLine) {
  WriteProgram("Windows/Update", "exit 9");
  // With no program given, the first word of the line names it and the rest are its arguments.
  EXPECT_EQ(Run(nullptr, L"Update.exe now"), 9u);  // bare names are looked for in \Windows as well
  EXPECT_EQ(Run(nullptr, L"/bin/sh -c \"exit 4\""), 4u);
}

TEST_F(ProcessTest, MissingOrNonExecutableProgramsFail) {
  session_.WriteFile("Vemo/data.txt", "not a program");
  PROCESS_INFORMATION info;
  // A missing file, a file that is not executable, a folder and a path above the root all fail
  // with the same code.
  for (const wchar_t* program : {L"\\Vemo\\Nothing.exe", L"\\Vemo\\data.txt", L"\\Vemo", L"\\..\\bin\\sh"}) {
    EXPECT_FALSE(CreateProcessW(program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
        << vemo::WideToUtf8(program);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  }
}

TEST_F(ProcessTest, StillActiveUntilTerminatedThenTheGivenCode) {
  // Arguments only: the program is passed separately, so its name is not repeated here.
  std::wstring line = L"30";
  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcessW(L"/bin/sleep", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_EQ(GetProcessId(info.hProcess), info.dwProcessId);
  EXPECT_NE(info.dwProcessId, GetCurrentProcessId());
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 50), WAIT_TIMEOUT);

  ASSERT_TRUE(TerminateProcess(info.hProcess, 42));
  EXPECT_EQ(WaitForSingleObject(info.hThread, 20'000), WAIT_OBJECT_0);  // the thread handle ends too
  ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);  // stays signalled
  // An ended process cannot be terminated again.
  EXPECT_FALSE(TerminateProcess(info.hProcess, 1));
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}

TEST_F(ProcessTest, WaitsForProcessesTogetherWithEvents) {
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::wstring slow = L"30";
  std::wstring fast = L"-c \"exit 0\"";
  PROCESS_INFORMATION a, b;
  ASSERT_TRUE(CreateProcessW(L"/bin/sleep", slow.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &a));
  ASSERT_TRUE(CreateProcessW(L"/bin/sh", fast.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &b));
  const HANDLE handles[] = {stop, a.hProcess, b.hProcess};
  // Only b ends by itself, so the index must be 2: stop is never set and the sleeper runs far
  // longer than the 20 second limit.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 20'000), WAIT_OBJECT_0 + 2);
  // Otherwise the sleeper would outlive the test.
  TerminateProcess(a.hProcess, 1);
  for (HANDLE h : {stop, a.hProcess, a.hThread, b.hProcess, b.hThread}) CloseHandle(h);
}

TEST_F(ProcessTest, OpenProcessByIdWaitsForTheSameProcess) {
  std::wstring line = L"30";
  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcessW(L"/bin/sleep", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  HANDLE opened = OpenProcess(SYNCHRONIZE, FALSE, info.dwProcessId);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(GetProcessId(opened), info.dwProcessId);
  EXPECT_EQ(WaitForSingleObject(opened, 0), WAIT_TIMEOUT);
  // Ended through the first handle, observed through the one opened by id.
  ASSERT_TRUE(TerminateProcess(info.hProcess, 5));
  EXPECT_EQ(WaitForSingleObject(opened, 20'000), WAIT_OBJECT_0);
  // A handle by id to a child started here shares the start's state: one reap, one code.
  EXPECT_TRUE(ReapedWithin(static_cast<pid_t>(info.dwProcessId), std::chrono::seconds(20)));
  // The child has been reaped by now and the system no longer keeps its exit code, so both handles
  // must get it from what was stored at the reap.
  for (HANDLE handle : {opened, info.hProcess}) {
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(handle, &code));
    EXPECT_EQ(code, 5u);
  }
  CloseHandle(opened);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  // Far above the highest process id Linux hands out (about four million), so no such process can
  // exist.
  EXPECT_EQ(OpenProcess(SYNCHRONIZE, FALSE, 0x7FFFFFF0), nullptr);
}

TEST_F(ProcessTest, ChildrenAreReapedEvenWhenTheirHandlesWereClosedEarly) {
  // The short sleep keeps the child running until both handles are closed, so the reap cannot
  // depend on an open handle.
  std::wstring line = L"-c \"sleep 0.2\"";
  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcessW(L"/bin/sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  const auto pid = static_cast<pid_t>(info.dwProcessId);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  EXPECT_TRUE(ReapedWithin(pid, std::chrono::seconds(20)));
}

// Nobody waits on the handles or asks for the code, as with a program Manager started and keeps the
// handles of: the ended child is no zombie, and the open handles still give its code.
TEST_F(ProcessTest, AnEndedChildIsReapedWhileItsOpenHandlesKeepItsExitCode) {
  std::wstring exits = L"-c \"exit 7\"";
  std::wstring sleeps = L"30";
  PROCESS_INFORMATION ended, killed;
  ASSERT_TRUE(CreateProcessW(L"/bin/sh", exits.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &ended));
  ASSERT_TRUE(
      CreateProcessW(L"/bin/sleep", sleeps.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &killed));
  ASSERT_TRUE(TerminateProcess(killed.hProcess, 42));
  // The two ways to end: by its own exit with 7, and terminated with 42.
  const struct {
    PROCESS_INFORMATION info;
    DWORD code;
  } cases[] = {{ended, 7}, {killed, 42}};
  for (const auto& c : cases) {
    // This comes first on purpose: the waits and code reads below then work on a child that is
    // already gone, so a time-out of 0 is enough.
    EXPECT_TRUE(ReapedWithin(static_cast<pid_t>(c.info.dwProcessId), std::chrono::seconds(20))) << c.code;
    for (HANDLE handle : {c.info.hProcess, c.info.hThread}) {
      EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_OBJECT_0) << c.code;
      DWORD code = 0;
      ASSERT_TRUE(GetExitCodeProcess(handle, &code));
      EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(GetProcessId(c.info.hProcess), c.info.dwProcessId);
    // Must be refused, since after the reap the system may give the same process id to another
    // program.
    EXPECT_FALSE(TerminateProcess(c.info.hProcess, 1));
    CloseHandle(c.info.hProcess);
    CloseHandle(c.info.hThread);
  }
}

TEST_F(ProcessTest, TheChildInheritsNoDescriptors) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);  // deliberately without O_CLOEXEC
  // /proc/self is the ls process here. Descriptors leaked into the script would be passed on to ls
  // and appear in its list.
  WriteProgram("Vemo/fds", "ls /proc/self/fd > \"$(dirname \"$0\")/fds.txt\"");
  EXPECT_EQ(Run(L"\\Vemo\\fds", nullptr), 0u);
  close(pipeFds[0]);
  close(pipeFds[1]);
  std::istringstream listed(ReadHost(session_.HostPath("Vemo/fds.txt")));
  // A leaked pipe would add two entries, giving six when the expected four are all there. Fewer
  // than four is accepted, as a standard stream may be closed in the test run.
  int count = 0;
  for (std::string entry; listed >> entry;) ++count;
  // 0, 1, 2 and the descriptor ls opens to list the folder.
  EXPECT_LE(count, 4);
}

}  // namespace
