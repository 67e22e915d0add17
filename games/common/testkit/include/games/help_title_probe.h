// The help page's title as a driver sees it: the page runs modally on the calling thread while a
// probe thread reads the title's box, then closes it. A title that does not fit its box on one line
// wraps, and the top of its second line shows at the bottom of the box.
#pragma once

#include <file/file_system.h>
#include <games/game_dlg.h>
#include <gtest/gtest.h>
#include <mfc/dialog.h>
#include <skins/vemo_skins.h>
#include <win/headless.h>
#include <win/win.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <thread>

namespace vemo::games::testing {

struct HelpTitleLook {
  bool shown = false;  // the page came up
  int firstLine = 0;   // pixels of text on the title's line
  int belowLine = 0;   // pixels of text in the band below it, where a second line would begin
};

inline HelpTitleLook LookAtHelpTitle(const std::wstring& title, const std::string& shot = {}) {
  // The title's box on the page and the band a one-line title of the largest size leaves empty.
  constexpr RECT kBox{190, 20, 590, 80};
  constexpr int kLineBottom = 71;
  constexpr COLORREF kBackground = 0x94393A;
  HelpTitleLook look;
  std::thread probe([&] {
    HWND page = nullptr;
    for (int i = 0; i < 500 && page == nullptr; ++i) {
      page = ::FindWindow(CDialog::kClassName, nullptr);
      if (page && ::GetDlgItem(page, 1013) == nullptr) page = nullptr;
      if (!page) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!page) return;
    look.shown = true;
    const std::uint32_t background =
        ((kBackground & 0xFF) << 16) | (kBackground & 0xFF00) | ((kBackground >> 16) & 0xFF);
    auto* display = vemo::win::CurrentHeadless();
    // The page is painted once its corner shows the page's colour, and the title once its line
    // holds text.
    for (int i = 0; i < 200 && display->Pixel(page, 5, 470) != background; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (int i = 0; i < 200 && look.firstLine == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      look.firstLine = 0;
      for (int y = kBox.top; y < kLineBottom; ++y)
        for (int x = kBox.left; x < kBox.right; ++x) look.firstLine += display->Pixel(page, x, y) != background;
    }
    for (int y = kLineBottom; y < kBox.bottom; ++y)
      for (int x = kBox.left; x < kBox.right; ++x) look.belowLine += display->Pixel(page, x, y) != background;
    if (!shot.empty()) std::filesystem::create_directories(ARTIFACT_DIR);
    if (!shot.empty()) vemo::win::SaveWindowPng(page, (std::string(ARTIFACT_DIR) + "/" + shot + ".png").c_str());
    ::PostMessage(page, WM_COMMAND, IDCANCEL, 0);
  });
  CFileSystem::ShowHelpDlg(nullptr, title.c_str(), L"Text", kBackground);
  probe.join();
  return look;
}

// Every language a user can pick shows its help title whole, on one line of the title's box.
inline void ExpectHelpTitleFitsInEveryLanguage(std::span<const GAME_TEXT> texts, int titleId, const std::string& shot) {
  std::set<std::wstring> seen;
  for (int language = 0; language < VEMO_LANG_COUNT; ++language) {
    const std::wstring title = LookupGameString(texts, titleId, language);
    if (!seen.insert(title).second) continue;
    const HelpTitleLook look = LookAtHelpTitle(title, shot + "_" + std::to_string(language));
    EXPECT_TRUE(look.shown) << "language " << language;
    EXPECT_GT(look.firstLine, 0) << "language " << language;
    EXPECT_EQ(look.belowLine, 0) << "language " << language << ": the title wraps out of its box";
  }
}

}  // namespace vemo::games::testing
