#include "core_host.h"

#include <core/vemocore.h>
#include <sys/clock.h>

namespace vemo::skins {

std::wstring CoreHost::HomePath() { return CVemoCore::GetHomePath(); }

int CoreHost::GetIntParam(const wchar_t* name, int defaultValue) { return CVemoCore::GetIntParam(name, defaultValue); }

void CoreHost::SetIntParam(const wchar_t* name, int value) {
  CVemoCore::SetParam(name, PARAM_INT, &value, sizeof value);
}

void CoreHost::BroadcastSkinChanged() { CVemoCore::SendBroadcastMsg(0, kSkinChangedCode); }

bool CoreHost::ApplyTimeZone(const std::string& ianaId) { return GetSystemClock().SetTimeZone(ianaId); }

}  // namespace vemo::skins
