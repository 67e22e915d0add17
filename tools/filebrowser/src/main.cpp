// vemo-filebrowser: the File library's browser or open dialog on its own, for trying it out on a
// desktop and for the screenshot test. The open dialog's choices are printed, one path a line.
#include <cstdio>
#include <string>
#include <vector>

#include <base/strings.h>
#include <file/file_system.h>
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>

#include "command_line.h"

namespace {

vemo::filebrowser::Options g_options;

int PrintPath(const wchar_t* path) {
  const std::string line = vemo::WideToUtf8(path) + "\n";
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  return 0;
}

class CFileBrowserApp : public CWinApp {
 public:
  CFileBrowserApp() : CWinApp(L"vemo-filebrowser") {}

  BOOL InitInstance() override {
    CVemoSkins::Init();
    if (g_options.open) {
      CFileSystem::ShowOpenDlg(g_options.flags, PrintPath);
    } else {
      CFileSystem::ShowBrowserDlg(g_options.flags);
    }
    return FALSE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = vemo::filebrowser::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "vemo-filebrowser: %s\n%s", error.c_str(), vemo::filebrowser::kUsage);
    return 2;
  }
  if (options->help) {
    std::fputs(vemo::filebrowser::kUsage, stdout);
    return 0;
  }
  g_options = *options;
  CFileBrowserApp app;
  return AfxWinMain(argc, argv);
}
