// The skin library over the store Core gives it as it loads.
#include "core_fixture.h"

#include <skins/vemo_skins.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace vemo::core::test {
namespace {

using SkinStoreTest = CoreTest;

// A selection made in one program is Core's parameter, one stored by another program is what the
// library shows, every program is told of a change, and skins are looked for in Core's home folder.
TEST_F(SkinStoreTest, TheSkinLibraryKeepsItsSelectionInCoresSharedStore) {
  InManager([&] {
    TakeCommands();
    CVemoSkins::SetLanguage(VEMO_LANG_RUSSIAN);
    EXPECT_EQ(CVemoCore::GetIntParam(L"language", -1), VEMO_LANG_RUSSIAN);
    std::vector<Command> heard;
    EXPECT_TRUE(WaitUntil([&] {
      for (const Command& c : TakeCommands()) heard.push_back(c);
      return std::find(heard.begin(), heard.end(), Command{CORE_CMD_SKIN_CHANGED, 0}) != heard.end();
    }));

    const int hebrew = VEMO_LANG_HEBREW;
    CVemoCore::SetParam(L"language", PARAM_INT, &hebrew, sizeof hebrew);  // as another program stores it
    EXPECT_EQ(CVemoSkins::GetLanguage(), VEMO_LANG_HEBREW);

    std::filesystem::create_directories(session_.HostPath("Unit/Skins/2"));
    CVemoCore::SetHomePath(L"\\Unit");
    CVemoSkins::SetSkin(1);
    EXPECT_EQ(CVemoCore::GetIntParam(L"selected_skin", -1), 2);
  });
}

}  // namespace
}  // namespace vemo::core::test
