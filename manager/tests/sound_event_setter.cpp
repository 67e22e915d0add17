// Test helper: sets the named event given as its argument, from a process of its own.
#include <base/handle.h>
#include <ipc/sync.h>

#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string name = argv[1];
  const std::wstring wide(name.begin(), name.end());
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, wide.c_str());
  if (event == nullptr) return 1;
  const BOOL set = SetEvent(event);
  CloseHandle(event);
  return set ? 0 : 1;
}
