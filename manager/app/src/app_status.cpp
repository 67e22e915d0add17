/*
 * Keeps which programs and which video source were active as bits in a four-byte file, and turns
 * the bits back into command codes. SaveAppStatus collects the flags, writes them and then closes
 * some of the programs. TakeAppStatus reads the file back and removes it, so one save is restored
 * at most once; RestoreCodes then maps the flags to codes.
 */
#include "manager/app/app_status.h"

#include <base/atomic_file.h>
#include <base/vpath.h>
#include <core/vemocore.h>

#include <fstream>
#include <system_error>

namespace vemo::manager {

// The order of the codes is that of kRestoreOrder, not of the bit positions, and a bit without an
// entry there yields no code.
std::vector<DWORD> RestoreCodes(DWORD flags) {
  std::vector<DWORD> codes;
  for (const RestoreStep& step : kRestoreOrder) {
    if ((flags & step.bit) != 0) codes.push_back(step.code);
  }
  return codes;
}

DWORD CollectAppStatus(mcu::ICoreFacade& core, int videoSource) {
  DWORD flags = 0;
  if (core.IsAppRunning(APP_ID_NAVIGATION)) flags |= kStatusNavigation;
  if (core.IsAppRunning(APP_ID_AUDIO_PLAYER)) flags |= kStatusAudioPlayer;
  if (core.IsAppRunning(APP_ID_RADIO)) flags |= kStatusRadio;
  if (core.IsAppRunning(APP_ID_PLAYER_DOCK)) flags |= kStatusPlayerDock;
  if (core.IsAppRunning(APP_ID_MAP_VIEWER)) flags |= kStatusMapViewer;
  if (core.IsAppRunning(APP_ID_CARD_MAP)) flags |= kStatusCardMap;
  if (core.IsAppRunning(APP_ID_SATELLITE_TUNER)) flags |= kStatusSatellite;
  // At most one video bit is set; a source outside 1 to 4 adds none.
  switch (videoSource) {
    case 1: flags |= kStatusDvd; break;
    case 2: flags |= kStatusTv; break;
    case 3: flags |= kStatusInput3; break;
    case 4: flags |= kStatusChangerVideo; break;
    default: break;
  }
  return flags;
}

DWORD SaveAppStatus(mcu::ICoreFacade& core, ILauncherActions& launcher, int videoSource, const std::wstring& path) {
  const DWORD flags = CollectAppStatus(core, videoSource);
  // The file is written before a program is closed. With no flag set nothing is written.
  if (flags != 0) WriteAppStatus(path, flags);
  if ((flags & kStatusNavigation) != 0) launcher.CloseNavigation();
  if ((flags & kStatusAudioPlayer) != 0) core.EndApp(APP_ID_AUDIO_PLAYER);
  if ((flags & kStatusRadio) != 0) core.EndApp(APP_ID_RADIO);
  if ((flags & kStatusPlayerDock) != 0) core.EndApp(APP_ID_PLAYER_DOCK);
  return flags;
}

bool WriteAppStatus(const std::wstring& path, DWORD flags) {
  // Lowest byte first, whatever the host's byte order: 0x0102 is stored as 02 01 00 00.
  const char bytes[4] = {static_cast<char>(flags & 0xFF), static_cast<char>((flags >> 8) & 0xFF),
                         static_cast<char>((flags >> 16) & 0xFF), static_cast<char>((flags >> 24) & 0xFF)};
  // The profile folder is made on demand, as Core's paths do.
  const auto host = ResolveAnyPath(path);
  std::error_code ignored;
  if (host) std::filesystem::create_directories(host->parent_path(), ignored);
  return SaveVirtualFileAtomically(path, std::string_view(bytes, sizeof bytes));
}

std::optional<DWORD> TakeAppStatus(const std::wstring& path) {
  const auto host = ResolveAnyPath(path);
  if (!host) return std::nullopt;
  unsigned char bytes[4] = {};
  std::streamsize got = 0;
  {
    // The inner block closes the stream before the file is removed.
    std::ifstream in(*host, std::ios::binary);
    if (!in) return std::nullopt;
    in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    got = in.gcount();
  }
  std::error_code ignored;
  std::filesystem::remove(*host, ignored);
  // A file shorter than four bytes counts as no status, but it has been removed already.
  if (got != static_cast<std::streamsize>(sizeof bytes)) return std::nullopt;
  return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
         static_cast<DWORD>(bytes[3]) << 24;
}

std::wstring AppStatusPath() {
  wchar_t path[MAX_PATH] = {};
  CVemoCore::GetPath(path, L"AppStatus.dat", 0);
  return path;
}

}  // namespace vemo::manager
