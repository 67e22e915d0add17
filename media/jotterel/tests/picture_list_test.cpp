/*
 * Checks the rules of CPictureList: paths stay sorted by character code, each is listed once, and
 * an index outside the list gives null. Single and bulk inserts are held to the same order.
 */
#include "jotterel/picture_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The index stays below GetCount, so GetAt's null result cannot be dereferenced here.
std::vector<std::wstring> Paths(const CPictureList& list) {
  std::vector<std::wstring> paths;
  for (int i = 0; i < list.GetCount(); ++i) paths.push_back(list.GetAt(i)->path);
  return paths;
}

TEST(PictureList, InsertReturnsWherePathNowIsInCodeValueOrder) {
  CPictureList list;
  struct Step {
    const wchar_t* path;
    int position;
  };
  // Upper case sorts before lower case; a repeated path keeps its place and adds nothing.
  for (const Step& step : {Step{L"\\P\\b.jpg", 0}, Step{L"\\P\\a.jpg", 0}, Step{L"\\P\\A.jpg", 0},
                           Step{L"\\P\\c.jpg", 3}, Step{L"\\P\\a.jpg", 1}, Step{L"\\P\\B.jpg", 1}}) {
    // After b, a, A and c the list is A, a, b, c: the repeated a reports 1, and B then takes 1
    // between A and a.
    EXPECT_EQ(list.Insert(PICTURE_ENTRY{step.path}), step.position) << std::wstring(step.path);
  }
  EXPECT_EQ(Paths(list),
            (std::vector<std::wstring>{L"\\P\\A.jpg", L"\\P\\B.jpg", L"\\P\\a.jpg", L"\\P\\b.jpg", L"\\P\\c.jpg"}));
}

TEST(PictureList, ManyPathsMergeWithThoseListedWithoutDuplicates) {
  CPictureList list;
  list.Insert(PICTURE_ENTRY{L"\\X\\m.png", 640, 480});
  // Of five paths three are new, since a.png comes twice and m.png is listed already.
  list.InsertMany({L"\\X\\z.png", L"\\X\\a.png", L"\\X\\m.png", L"\\X\\a.png", L"\\W\\q.gif"});
  EXPECT_EQ(Paths(list), (std::vector<std::wstring>{L"\\W\\q.gif", L"\\X\\a.png", L"\\X\\m.png", L"\\X\\z.png"}));
  // The entry already there keeps what it knew.
  EXPECT_EQ(list.GetAt(2)->width, 640);
}

TEST(PictureList, IndexOutsideGivesNothing) {
  CPictureList list;
  EXPECT_EQ(list.GetAt(0), nullptr);
  list.Insert(PICTURE_ENTRY{L"a"});
  EXPECT_NE(list.GetAt(0), nullptr);
  EXPECT_EQ(list.GetAt(1), nullptr);
  EXPECT_EQ(list.GetAt(-1), nullptr);
}

}  // namespace
