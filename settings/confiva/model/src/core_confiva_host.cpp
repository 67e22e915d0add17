/*
 * Forwards the page models' requests to CVemoCore; the object holds no state, so one instance
 * serves every caller.
 */
#include <confiva/confiva_host.h>

#include <core/vemocore.h>

#include <vector>

namespace vemo::confiva {

namespace {

class CoreHost final : public IConfivaHost {
 public:
  int GetIntParam(const wchar_t* name, int defaultValue) override { return CVemoCore::GetIntParam(name, defaultValue); }
  std::wstring GetStrParam(const wchar_t* name, std::size_t maxChars) override {
    // One element more than maxChars leaves room for the terminating zero, and the zero fill ends
    // the text.
    std::vector<wchar_t> text(maxChars + 1, L'\0');
    if (!CVemoCore::GetStrParam(name, text.data(), static_cast<int>(text.size()), nullptr)) return {};
    return text.data();
  }
  void SetIntParam(const wchar_t* name, int value) override {
    CVemoCore::SetParam(name, PARAM_INT, &value, sizeof value);
  }
  void SaveParams() override { CVemoCore::SaveParams(); }
  void SendToManager(DWORD code, int value) override { CVemoCore::SendAppMsg(APP_ID_MANAGER, value, code); }
};

}  // namespace

IConfivaHost& CoreConfivaHost() {
  // Built on the first call and kept until the program exits, so callers may hold the reference.
  static CoreHost host;
  return host;
}

}  // namespace vemo::confiva
