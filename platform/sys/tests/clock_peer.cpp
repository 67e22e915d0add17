// Another process of the session, for the clock tests: prints the local time it sees, or sets the
// time or the zone, through the same Win32-style calls every program uses.
//   clock_peer show             -> "YYYY-MM-DD HH:MM <zone>"
//   clock_peer set Y M D h m    -> sets the local time (seconds 0)
//   clock_peer zone <IANA id>
// Exit 0 on success, 1 when the call failed, 2 on bad arguments.
#include <sys/clock.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string command = argv[1];
  if (command == "show") {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    std::printf("%04d-%02d-%02d %02d:%02d %s\n", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                vemo::GetSystemClock().TimeZone().c_str());
    return 0;
  }
  if (command == "set" && argc == 7) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(std::atoi(argv[2]));
    t.wMonth = static_cast<WORD>(std::atoi(argv[3]));
    t.wDay = static_cast<WORD>(std::atoi(argv[4]));
    t.wHour = static_cast<WORD>(std::atoi(argv[5]));
    t.wMinute = static_cast<WORD>(std::atoi(argv[6]));
    return SetLocalTime(&t) ? 0 : 1;
  }
  if (command == "zone" && argc == 3) return vemo::GetSystemClock().SetTimeZone(argv[2]) ? 0 : 1;
  return 2;
}
