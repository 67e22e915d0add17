// The programs that ran when ACC went off, kept in AppStatus.dat in the profile folder as one 32-bit
// little-endian word of flags and posted again as MCU event codes at the next start.
#pragma once

#include <base/wintypes.h>

#include "manager/launcher/launcher_host.h"
#include "manager/mcu_interfaces.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vemo::manager {

inline constexpr DWORD kStatusNavigation = 0x1;
inline constexpr DWORD kStatusAudioPlayer = 0x2;
inline constexpr DWORD kStatusDvd = 0x4;
inline constexpr DWORD kStatusRadio = 0x8;
inline constexpr DWORD kStatusTv = 0x10;
inline constexpr DWORD kStatusChangerVideo = 0x20;
inline constexpr DWORD kStatusMapViewer = 0x40;
inline constexpr DWORD kStatusCardMap = 0x80;
inline constexpr DWORD kStatusPlayerDock = 0x100;
inline constexpr DWORD kStatusInput3 = 0x200;
inline constexpr DWORD kStatusSatellite = 0x400;

struct RestoreStep {
  DWORD bit;
  DWORD code;  // posted as WM_MCU_EVENT
};

// The order in which a restore posts its codes: navigation first, the sources after the programs.
inline constexpr std::array<RestoreStep, 11> kRestoreOrder{{
    {kStatusNavigation, 24},
    {kStatusMapViewer, 88},
    {kStatusCardMap, 89},
    {kStatusAudioPlayer, 22},
    {kStatusRadio, 23},
    {kStatusChangerVideo, 87},
    {kStatusDvd, 21},
    {kStatusTv, 26},
    {kStatusInput3, 18},
    {kStatusPlayerDock, 20},
    {kStatusSatellite, 97},
}};

// The codes of the set bits in restore order.
std::vector<DWORD> RestoreCodes(DWORD flags);

// The flags of what runs now; videoSource is the source manager's 0..4.
DWORD CollectAppStatus(mcu::ICoreFacade& core, int videoSource);

// ACC off: records what runs, writes the word (only when not 0) before anything is closed, so that a
// power cut during the closing loses nothing, and then closes navigation and ends Sonelda, Radio and
// the player dock. Returns the flags.
DWORD SaveAppStatus(mcu::ICoreFacade& core, ILauncherActions& launcher, int videoSource, const std::wstring& path);

// Writes the word atomically; false when it could not be written.
bool WriteAppStatus(const std::wstring& path, DWORD flags);

// Reads the word and deletes the file. Nothing when there is no file or it holds fewer than four
// bytes (such a file is deleted too).
std::optional<DWORD> TakeAppStatus(const std::wstring& path);

// "\NAND FLASH\Profile\AppStatus.dat" through Core's paths (the profile folder is made when missing).
std::wstring AppStatusPath();

}  // namespace vemo::manager
