// vemo-fileboxes: shows one of File's boxes on its own, for looking at and for the screenshot test.
//   vemo-fileboxes delete PATH...  the delete question over these device paths (audio page); the
//                                  exit code is the box's result (1 OK, 2 Cancel)
//   vemo-fileboxes help            a game's help page with its icon and a text longer than its box
// The skin comes from \Vemo\Skins under VEMO_ROOT like every program's.
#include <base/file.h>
#include <base/strings.h>
#include <file/file_system.h>
#include <mfc/winapp.h>
#include <skins/vemo_skins.h>

#include <cwchar>
#include <string>
#include <vector>

#include "file_info_dlg.h"

namespace {

constexpr COLORREF kGameHelpBackground = 0x00784020;

constexpr const wchar_t* kHelpText =
    L"Tap one of your pieces to pick it up, then tap the square it should move to. The squares it may "
    L"reach are marked while it is held; tap it again to put it back.\r\n"
    L"White moves first. Each side moves one piece at a time, and a piece may not move onto a square "
    L"held by a piece of its own colour.\r\n"
    L"A king in check must be brought out of it at once. When no move does that, the game is lost; "
    L"when a side has no move at all but is not in check, the game is drawn.\r\n"
    L"A pawn that reaches the far row becomes a queen.\r\n"
    L"New starts a new game. Undo takes back your last move together with the answer to it.\r\n"
    L"The level sets how far ahead the car thinks: the higher the level, the longer it thinks "
    L"before it answers.\r\n"
    L"The game is kept when you leave it and goes on where you left it the next time.";

class CBoxesApp : public CWinApp {
 public:
  CBoxesApp(int argc, char** argv) : CWinApp(L"vemo-fileboxes") {
    for (int i = 1; i < argc; ++i) args_.push_back(vemo::Utf8ToWide(argv[i]));
  }

  int Result() const { return result_; }

  BOOL InitInstance() override {
    CVemoSkins::Init();
    if (args_.size() >= 2 && args_[0] == L"delete") {
      ShowDeleteQuestion();
    } else if (args_.size() == 1 && args_[0] == L"help") {
      CFileSystem::ShowHelpDlg(CVemoSkins::LoadBitmapW(L"MAGR_BTN_CHESS", 0), L"Chess", kHelpText, kGameHelpBackground);
      result_ = IDOK;
    } else {
      result_ = -1;
    }
    return FALSE;
  }

 private:
  void ShowDeleteQuestion() {
    std::vector<FILE_ITEM> items(args_.size() - 1);
    std::vector<const FILE_ITEM*> selection;
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::wstring& path = args_[i + 1];
      std::wcsncpy(items[i].szPath, path.c_str(), MAX_PATH - 1);
      const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
      std::wcsncpy(items[i].szName, name.c_str(), MAX_PATH - 1);
      const DWORD attributes = GetFileAttributesW(path.c_str());
      const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
      items[i].nType = folder ? FILETYPE_FOLDER : CFileSystem::GetFileType(path.c_str());
      selection.push_back(&items[i]);
    }
    CFileInfoDlg box;
    box.SetTitle(GetString(113));
    box.SetText(GetString(114));
    box.SetDeleteList(&selection, FILETYPE_AUDIO);
    m_pMainWnd = &box;
    result_ = static_cast<int>(box.DoModal());
    m_pMainWnd = nullptr;
  }

  std::vector<std::wstring> args_;
  int result_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  CBoxesApp app(argc, argv);
  AfxWinMain(argc, argv);
  return app.Result();
}
