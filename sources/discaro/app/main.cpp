// Discaro: the CD changer's screen (app 29). Its command line may carry the first status word in
// hexadecimal; a second start brings the running one to the front.
#include <sources/source_app.h>

#include "discaro_dlg.h"

#include <cwchar>
#include <cwctype>
#include <string>

namespace {

// The whole word must be hexadecimal digits (at most eight); anything else counts as no word.
std::optional<std::uint32_t> StatusWordOf(const std::wstring& line) {
  std::size_t begin = 0;
  while (begin < line.size() && std::iswspace(line[begin])) ++begin;
  std::size_t end = begin;
  while (end < line.size() && std::iswxdigit(line[end])) ++end;
  std::size_t rest = end;
  while (rest < line.size() && std::iswspace(line[rest])) ++rest;
  if (end == begin || end - begin > 8 || rest != line.size()) return std::nullopt;
  return static_cast<std::uint32_t>(std::wcstoul(line.substr(begin, end - begin).c_str(), nullptr, 16));
}

class CDiscaroApp : public CSourceApp {
 public:
  CDiscaroApp() : CSourceApp(L"Discaro", APP_ID_CD_CHANGER) {}

 protected:
  void RunDialog() override {
    CDiscaroDlg dialog(StatusWordOf(std::wstring(m_lpCmdLine.GetString())));
    RunModal(dialog);
  }
};

}  // namespace

int main(int argc, char** argv) {
  CDiscaroApp app;
  return AfxWinMain(argc, argv);
}
