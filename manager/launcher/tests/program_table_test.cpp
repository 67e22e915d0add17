/*
 * Checks how CProgramTable turns program ids into paths and how the text of the installation file
 * fills it. The table starts with built-in names, Apply adds the lines it accepts and returns
 * their number, and PathOf joins relative names to the home folder. The last two tests go the
 * other way, from a file name back to an id, and tie the shipped file to that lookup.
 */
#include "manager/launcher/program_table.h"

#include <core/app_programs.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace vemo::manager {
namespace {

TEST(ProgramTableTest, OwnProgramsLiveInTheHomeFolder) {
  const CProgramTable table;
  EXPECT_EQ(table.PathOf(6, L"\\Vemo"), L"\\Vemo\\Radio.exe");
  EXPECT_EQ(table.PathOf(17, L"\\Vemo"), L"\\Vemo\\Player\\Cinevo.exe");
  // A home folder that already ends in a backslash must not give a double one.
  EXPECT_EQ(table.PathOf(12, L"\\Vemo\\"), L"\\Vemo\\Telephone.exe");
  // These ids are in the table but have no built-in path, so they give an empty string, unlike the
  // ids below, which have no entry at all.
  for (int id : {2, 4, 5, 14, 18, 20, 26, 28, 31}) EXPECT_EQ(table.PathOf(id, L"\\Vemo"), L"") << id;
  for (int id : {-1, 36, 39}) EXPECT_FALSE(table.Entry(id)) << id;
}

TEST(ProgramTableTest, LinesThatCannotBeReadAreSkipped) {
  CProgramTable table;
  const int taken = table.Apply(
      "# comment\n"
      "\n"
      "5, 0, VideoInput.exe\n"
      "18 , 1 , \\Storage Card\\Maps, Inc\\Map.exe  \r\n"
      "27,0,Vantis.exe\n"
      "0, 0, Other.exe\n"         // Manager is this program
      "4, 1, \\Navi\\Navi.exe\n"  // navigation's path comes from Navigator.ini
      "36, 0, TooHigh.exe\n"
      "7, 2, BadWatch.exe\n"
      "x, 0, NoId.exe\n"
      "10, 0,\n"  // no path
      "11, 0, \\Storage Card\\..\\etc\\passwd\n"
      "16 0 NoCommas.exe\n");
  // Only 5, 18 and 27 are taken. The path begins after the second comma and runs to the line end,
  // so "Maps, Inc" keeps its comma, while outer blanks and the carriage return are trimmed.
  EXPECT_EQ(taken, 3);
  EXPECT_EQ(table.PathOf(5, L"\\Vemo"), L"\\Vemo\\VideoInput.exe");
  EXPECT_EQ(table.PathOf(18, L"\\Vemo"), L"\\Storage Card\\Maps, Inc\\Map.exe");
  EXPECT_EQ(table.Entry(18)->watch, 1);
  EXPECT_EQ(table.PathOf(27, L"\\Vemo"), L"\\Vemo\\Vantis.exe");
  // The refused line for id 0 must leave the built-in name as it was.
  EXPECT_EQ(table.PathOf(0, L"\\Vemo"), L"\\Vemo\\Manager.exe");
  for (int id : {4, 7, 10, 11, 16}) EXPECT_EQ(table.PathOf(id, L"\\Vemo"), L"") << id;
}

TEST(ProgramTableTest, InstalledFileNamesEveryOutsideProgram) {
  std::ifstream in(PROGRAMS_TXT, std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  CProgramTable table;
  // Equals the number of rows below, so a line added to the installed file fails here until it has
  // a row too.
  EXPECT_EQ(table.Apply(text.str()), 16);
  struct Row {
    int id;
    int watch;
  } const rows[] = {{5, 0},  {7, 0},  {10, 0}, {11, 0}, {16, 0}, {21, 0}, {24, 0}, {30, 0},
                    {34, 0}, {18, 1}, {22, 1}, {31, 1}, {32, 1}, {19, 1}, {25, 1}, {33, 1}};
  for (const auto& row : rows) {
    ASSERT_FALSE(table.PathOf(row.id, L"\\Vemo").empty()) << row.id;
    EXPECT_EQ(table.Entry(row.id)->watch, row.watch) << row.id;
    // A stub copy named like the installed file stands in for the program.
    const std::wstring path = table.PathOf(row.id, L"\\Vemo");
    EXPECT_EQ(vemo::core::AppIdOfProgramName(path), row.id) << row.id;
  }
}

TEST(ProgramTableTest, FileNamesGiveIds) {
  struct Row {
    const wchar_t* name;
    int id;
  } const rows[] = {{L"Radio", 6},
                    {L"radio.exe", 6},
                    {L"/opt/vemo/Player/Cinevo", 17},
                    {L"\\Vemo\\Sonelda.exe", 1},
                    {L"Vantis", 27},
                    {L"Dockel", 27},
                    {L"vemo-stubapp", -1},
                    {L"", -1}};
  // Case, folder and the .exe ending do not matter, two names may share id 27, and an unknown or
  // empty name gives -1.
  for (const auto& row : rows) EXPECT_EQ(vemo::core::AppIdOfProgramName(row.name), row.id) << row.id;
}

}  // namespace
}  // namespace vemo::manager
