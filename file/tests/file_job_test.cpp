// Copy and delete work without windows: a host that records what the dialog would be told.
#include <file/file_system.h>
#include <gtest/gtest.h>
#include <support/scoped_session.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "file_fixture.h"
#include "file_job.h"
#include "free_space.h"

namespace {

namespace fs = std::filesystem;
using namespace vemo::file;

class RecordingHost : public IFileJobHost {
 public:
  void OnJobText(std::wstring text) override { Add("text", std::move(text)); }
  void OnJobProgress(int percent) override { lastPercent = percent; }
  void OnJobOverwrite(std::wstring text) override { Add("overwrite", std::move(text)); }
  void OnJobNoSpace(std::wstring text) override { Add("nospace", std::move(text)); }
  void OnJobFinished(int count) override {
    std::lock_guard guard(lock);
    finished = true;
    failures = count;
    changed.notify_all();
  }
  // Waits for the first event of the kind; false after 5 s.
  bool WaitFor(const std::string& kind) {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, std::chrono::seconds(5), [&] { return Count(kind) > 0; });
  }
  bool WaitFinished() {
    std::unique_lock guard(lock);
    return changed.wait_for(guard, std::chrono::seconds(10), [&] { return finished; });
  }
  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& [k, text] : events) n += k == kind;
    return n;
  }

  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::pair<std::string, std::wstring>> events;
  std::atomic<int> lastPercent{-1};
  bool finished = false;
  int failures = 0;

 private:
  void Add(const std::string& kind, std::wstring text) {
    std::lock_guard guard(lock);
    events.emplace_back(kind, std::move(text));
    changed.notify_all();
  }
};

COPY_ITEM Copy(const wchar_t* source, const wchar_t* target, int type = FILETYPE_AUDIO) {
  COPY_ITEM item;
  std::wcsncpy(item.szSource, source, MAX_PATH - 1);
  std::wcsncpy(item.szTarget, target, MAX_PATH - 1);
  item.nType = type;
  return item;
}

FILE_ITEM Item(const wchar_t* path, int type) {
  FILE_ITEM item;
  std::wcsncpy(item.szPath, path, MAX_PATH - 1);
  item.nType = type;
  return item;
}

class FileJobTest : public vemo::file::testing::FileSessionTest {
 protected:
  void SetUp() override {
    FileSessionTest::SetUp();
    fs::create_directories(session_.HostPath("NAND Flash/Audio"));
    fs::create_directories(session_.HostPath("USB Disk"));
  }
  void TearDown() override { SetDiskSpaceQueryForTest({}); }
  void FakeFreeKb(std::uint64_t kb) {
    SetDiskSpaceQueryForTest([kb](const wchar_t*, DiskSpace& space) {
      space.freeBytes = kb * 1024;
      space.totalBytes = kb * 2048;
      return true;
    });
  }
  void MakeFile(const std::string& relative, std::size_t bytes, char fill = 'x') {
    session_.WriteFile(relative, std::string(bytes, fill));
  }
  std::string Read(const std::string& relative) {
    std::ifstream in(session_.HostPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Leftovers of a copy: hidden temporary files.
  int HiddenFiles(const std::string& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(session_.HostPath(folder)))
      n += entry.path().filename().string().front() == '.';
    return n;
  }
  RecordingHost host_;
};

TEST_F(FileJobTest, TwoMegabytesMustStayFree) {
  MakeFile("NAND Flash/Audio/big.mp3", 10240 * 1024);
  for (const auto& [freeKb, copied] : {std::pair{12288u, true}, std::pair{12287u, false}}) {
    fs::remove(session_.HostPath("USB Disk/big.mp3"));
    FakeFreeKb(freeKb);
    RecordingHost host;
    FileJob job(host, 0);
    job.StartCopy({Copy(L"\\NAND Flash\\Audio\\big.mp3", L"\\USB Disk\\big.mp3")});
    if (!copied) {
      ASSERT_TRUE(host.WaitFor("nospace"));
      job.Answer(false);
    }
    ASSERT_TRUE(host.WaitFinished());
    job.Join();
    EXPECT_EQ(fs::exists(session_.HostPath("USB Disk/big.mp3")), copied) << freeKb;
    EXPECT_EQ(host.failures, 0);
  }
}

TEST_F(FileJobTest, OverwriteYesAndNo) {
  MakeFile("NAND Flash/Audio/a.mp3", 100, 'n');
  MakeFile("NAND Flash/Audio/b.mp3", 100, 'n');
  MakeFile("USB Disk/a.mp3", 10, 'o');
  MakeFile("USB Disk/b.mp3", 10, 'o');
  FileJob job(host_, 0);
  job.StartCopy({Copy(L"\\NAND Flash\\Audio\\a.mp3", L"\\USB Disk\\a.mp3"),
                 Copy(L"\\NAND Flash\\Audio\\b.mp3", L"\\USB Disk\\b.mp3")});
  ASSERT_TRUE(host_.WaitFor("overwrite"));
  job.Answer(true);
  {
    std::unique_lock guard(host_.lock);
    ASSERT_TRUE(host_.changed.wait_for(guard, std::chrono::seconds(5), [&] { return host_.Count("overwrite") == 2; }));
    EXPECT_EQ(host_.events.front().second, L"Overwrite \\USB Disk\\a.mp3?");
  }
  job.Answer(false);
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(Read("USB Disk/a.mp3"), std::string(100, 'n'));
  EXPECT_EQ(Read("USB Disk/b.mp3"), std::string(10, 'o'));
  EXPECT_EQ(HiddenFiles("USB Disk"), 0);
}

TEST_F(FileJobTest, StopAtTheQuestionCopiesNothing) {
  MakeFile("NAND Flash/Audio/a.mp3", 100, 'n');
  MakeFile("USB Disk/a.mp3", 10, 'o');
  FileJob job(host_, 0);
  job.StartCopy({Copy(L"\\NAND Flash\\Audio\\a.mp3", L"\\USB Disk\\a.mp3")});
  ASSERT_TRUE(host_.WaitFor("overwrite"));
  job.Stop();
  job.Join();
  EXPECT_FALSE(host_.finished);  // a stopped job reports nothing more
  EXPECT_EQ(Read("USB Disk/a.mp3"), std::string(10, 'o'));
}

TEST_F(FileJobTest, CancelDuringABigCopyIsQuickAndLeavesNothing) {
  {
    std::ofstream out(session_.HostPath("NAND Flash/Audio/huge.mp3"), std::ios::binary);
    const std::string block(1 << 20, 'z');
    for (int i = 0; i < 768; ++i) out << block;
  }
  FileJob job(host_, 0);
  job.StartCopy({Copy(L"\\NAND Flash\\Audio\\huge.mp3", L"\\USB Disk\\huge.mp3")});
  ASSERT_TRUE(host_.WaitFor("text"));
  while (host_.lastPercent < 1) std::this_thread::yield();
  const auto start = std::chrono::steady_clock::now();
  job.Stop();
  job.Join();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::milliseconds(200));
  EXPECT_LT(host_.lastPercent, 100);
  EXPECT_FALSE(fs::exists(session_.HostPath("USB Disk/huge.mp3")));
  EXPECT_EQ(HiddenFiles("USB Disk"), 0);
}

TEST_F(FileJobTest, FolderCopyTakesThePageListing) {
  MakeFile("NAND Flash/Audio/Album/1.mp3", 10);
  MakeFile("NAND Flash/Audio/Album/list.lst", 10);
  MakeFile("NAND Flash/Audio/Album/cover.jpg", 10);
  MakeFile("NAND Flash/Audio/Album/CD2/2.wma", 10);
  FileJob job(host_, 0);
  job.StartCopy({Copy(L"\\NAND Flash\\Audio\\Album", L"\\USB Disk\\Album", FILETYPE_FOLDER)});
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_TRUE(fs::exists(session_.HostPath("USB Disk/Album/1.mp3")));
  EXPECT_TRUE(fs::exists(session_.HostPath("USB Disk/Album/list.lst")));
  EXPECT_TRUE(fs::exists(session_.HostPath("USB Disk/Album/CD2/2.wma")));
  EXPECT_FALSE(fs::exists(session_.HostPath("USB Disk/Album/cover.jpg")));
}

TEST_F(FileJobTest, UnsafeTargetsAreRefusedAndReported) {
  MakeFile("NAND Flash/Audio/a.mp3", 10);
  // Inside a folder a long name would make the target longer than 259 characters.
  const std::string longName(230, 'n');
  MakeFile("NAND Flash/Audio/Deep/" + longName + ".mp3", 10);
  MakeFile("NAND Flash/Audio/Deep/short.mp3", 10);
  FileJob job(host_, 0);
  job.StartCopy({Copy(L"\\NAND Flash\\Audio\\a.mp3", L"\\USB Disk\\..\\a.mp3"),
                 Copy(L"\\NAND Flash\\Audio\\a.mp3", L"\\USB Disk\\a/b.mp3"),
                 Copy(L"\\NAND Flash\\Audio\\Deep", L"\\USB Disk\\A rather long folder name", FILETYPE_FOLDER)});
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.failures, 3);
  EXPECT_FALSE(fs::exists(session_.HostPath("a.mp3")));
  EXPECT_FALSE(fs::exists(session_.HostPath("USB Disk/a.mp3")));
  EXPECT_TRUE(fs::exists(session_.HostPath("USB Disk/A rather long folder name/short.mp3")));
}

TEST_F(FileJobTest, APulledDiskIsReported) {
  MakeFile("NAND Flash/Audio/a.mp3", 10);
  MakeFile("NAND Flash/Audio/b.mp3", 10);
  MakeFile("NAND Flash/Audio/c.mp3", 10);
  int asked = 0;
  const fs::path disk = session_.HostPath("USB Disk");
  SetDiskSpaceQueryForTest([&](const wchar_t*, DiskSpace& space) {
    // The disk goes while the second file is about to be copied.
    if (++asked == 2) fs::remove_all(disk);
    space.freeBytes = space.totalBytes = 1ull << 40;
    return true;
  });
  FileJob job(host_, 0);
  job.StartCopy({Copy(L"\\NAND Flash\\Audio\\a.mp3", L"\\USB Disk\\a.mp3"),
                 Copy(L"\\NAND Flash\\Audio\\b.mp3", L"\\USB Disk\\b.mp3"),
                 Copy(L"\\NAND Flash\\Audio\\c.mp3", L"\\USB Disk\\c.mp3")});
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.failures, 2);
}

TEST_F(FileJobTest, DeleteKeepsWhatThePageDoesNotShow) {
  MakeFile("NAND Flash/Audio/Album/1.mp3", 10);
  MakeFile("NAND Flash/Audio/Album/notes.txt", 10);
  MakeFile("NAND Flash/Audio/Album/Sub/2.mp3", 10);
  MakeFile("NAND Flash/Audio/Only/3.mp3", 10);
  MakeFile("NAND Flash/Audio/single.mp3", 10);
  fs::permissions(session_.HostPath("NAND Flash/Audio/single.mp3"), fs::perms::owner_read);
  FileJob job(host_, 0);
  job.StartDelete({Item(L"\\NAND Flash\\Audio\\Album", FILETYPE_FOLDER),
                   Item(L"\\NAND Flash\\Audio\\Only", FILETYPE_FOLDER),
                   Item(L"\\NAND Flash\\Audio\\single.mp3", FILETYPE_AUDIO)});
  ASSERT_TRUE(host_.WaitFinished());
  EXPECT_EQ(host_.failures, 0);
  EXPECT_TRUE(fs::exists(session_.HostPath("NAND Flash/Audio/Album/notes.txt")));
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Audio/Album/1.mp3")));
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Audio/Album/Sub")));
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Audio/Only")));
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Audio/single.mp3")));
}

TEST_F(FileJobTest, DeletingManyFilesRateLimitsTheText) {
  for (int i = 0; i < 300; ++i) MakeFile("NAND Flash/Audio/Many/" + std::to_string(i) + ".mp3", 1);
  const auto start = std::chrono::steady_clock::now();
  FileJob job(host_, 0);
  job.StartDelete({Item(L"\\NAND Flash\\Audio\\Many", FILETYPE_FOLDER)});
  ASSERT_TRUE(host_.WaitFinished());
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Audio/Many")));
  // One text per 100 ms at most, plus the item's own line.
  EXPECT_LE(host_.Count("text"), 2 + ms.count() / 100);
  EXPECT_LT(ms.count(), 5000);
}

TEST_F(FileJobTest, NamesThatAreNotUtf8AreCopiedAndDeleted) {
  const std::string raw = "NAND Flash/Audio/Bad/caf\xE9.mp3";
  MakeFile(raw, 64, 'r');
  FileJob copy(host_, 0);
  copy.StartCopy({Copy(L"\\NAND Flash\\Audio\\Bad", L"\\USB Disk\\Bad", FILETYPE_FOLDER)});
  ASSERT_TRUE(host_.WaitFinished());
  copy.Join();
  EXPECT_EQ(host_.failures, 0);
  int copied = 0;
  for (const auto& entry : fs::directory_iterator(session_.HostPath("USB Disk/Bad"))) {
    copied += fs::file_size(entry.path()) == 64;
  }
  EXPECT_EQ(copied, 1);

  RecordingHost deleting;
  FileJob remove(deleting, 0);
  remove.StartDelete({Item(L"\\NAND Flash\\Audio\\Bad", FILETYPE_FOLDER)});
  ASSERT_TRUE(deleting.WaitFinished());
  EXPECT_EQ(deleting.failures, 0);
  EXPECT_FALSE(fs::exists(session_.HostPath(raw)));
  EXPECT_FALSE(fs::exists(session_.HostPath("NAND Flash/Audio/Bad")));
}

}  // namespace
