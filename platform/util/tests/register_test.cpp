/*
 * Checks registry lookups against a file written into the test's own session: matching of root,
 * key and name, trimming, failed lookups and values too long for the buffer.
 */
#include <util/register.h>

#include <support/scoped_session.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using RegisterTest = vemo::test::SessionTest;

TEST_F(RegisterTest, ReadsAStringValueOfAKey) {
  // The text mixes both line endings, puts blanks around one name and value, and repeats the key
  // under a second root, so a lookup that ignored the root would return the wrong version.
  session_.WriteFile("Windows/Registry.txt",
                     "; the device's identity\n"
                     "[HKEY_LOCAL_MACHINE\\Ident]\r\n"
                     "Name=Unit\r\n"
                     "Version = 5.0.1 \r\n"
                     "\n"
                     "[HKEY_CURRENT_USER\\Ident]\n"
                     "Version=user\n");
  wchar_t out[CRegister::kMaxValue] = L"untouched";
  EXPECT_TRUE(CRegister::GetString(HKEY_LOCAL_MACHINE, L"Ident", L"Version", out));
  EXPECT_STREQ(out, L"5.0.1");
  EXPECT_TRUE(CRegister::GetString(HKEY_LOCAL_MACHINE, L"ident", L"VERSION", out)) << "names ignore letter case";
  EXPECT_TRUE(CRegister::GetString(HKEY_CURRENT_USER, L"Ident", L"Version", out));
  EXPECT_STREQ(out, L"user");

  // The earlier lookups have overwritten the buffer. It is refilled once, and the single check
  // after the three failures shows that none of them wrote to it.
  wcscpy(out, L"untouched");
  EXPECT_FALSE(CRegister::GetString(HKEY_LOCAL_MACHINE, L"Ident", L"Missing", out));
  EXPECT_FALSE(CRegister::GetString(HKEY_LOCAL_MACHINE, L"Other", L"Version", out));
  EXPECT_FALSE(CRegister::GetString(HKEY_USERS, L"Ident", L"Version", out));
  EXPECT_STREQ(out, L"untouched");
}

TEST_F(RegisterTest, MissingFileAndLongValues) {
  wchar_t out[CRegister::kMaxValue];
  // Nothing has written the file yet, so this lookup covers a registry that does not exist.
  EXPECT_FALSE(CRegister::GetString(HKEY_LOCAL_MACHINE, L"Ident", L"Version", out));
  session_.WriteFile("Windows/Registry.txt", "[HKEY_LOCAL_MACHINE\\Ident]\nVersion=" + std::string(1000, 'v') + "\n");
  EXPECT_TRUE(CRegister::GetString(HKEY_LOCAL_MACHINE, L"Ident", L"Version", out));
  EXPECT_EQ(std::wstring(out), std::wstring(CRegister::kMaxValue - 1, L'v'));
}

}  // namespace
