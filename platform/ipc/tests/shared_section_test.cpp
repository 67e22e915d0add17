// Named shared sections: zeroed at first creation, shared by every user, gone with the last one;
// the robust mutex inside them survives a holder that dies.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <ipc/shared_section.h>

namespace vemo::ipc {
namespace {

// Laid out inside the shared memory itself, so it holds no pointers: another process may map the
// section at a different address. The mutex lies next to the data it guards, so all users lock the
// same one.
struct Block {
  SharedMutex mutex;
  int value;
  char text[32];
};

class SharedSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place. The last six
    // characters then also make up the session name: a folder ending in Ab12Cd gives the session
    // sAb12Cd, which keeps parallel runs apart.
    char pattern[] = "/tmp/vemo-sectiontest-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    ::setenv("VEMO_SESSION", ("s" + dir_.substr(dir_.size() - 6)).c_str(), 1);
  }
  // Shared memory objects do not live in dir_, so the section is unlinked by name. The result is
  // not checked, as a test may have left no such object.
  void TearDown() override {
    ::shm_unlink(SharedSection::ObjectName("block").c_str());
    // Taking an error code makes remove_all report a failure there rather than throw.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // All openers pass the same initialiser, but only the creating one runs it. A value of 5
  // therefore means a fresh section, and any other value one that was shared.
  static std::unique_ptr<SharedSection> OpenBlock() {
    return SharedSection::Open("block", sizeof(Block), [](void* data, std::size_t) {
      auto* block = static_cast<Block*>(data);
      SharedMutex::Initialise(&block->mutex);
      block->value = 5;  // the initialiser sees zeroed memory and runs once
    });
  }
  // Blocks until the child has ended; -1 stands for an end by a signal.
  static int WaitChild(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string dir_;
};

TEST_F(SharedSectionTest, NameCarriesUserAndSession) {
  // Shared memory names are visible to the whole system, so user id and session keep equal short
  // names from meeting.
  const std::string name = SharedSection::ObjectName("block");
  EXPECT_NE(name.find(std::to_string(::getuid())), std::string::npos);
  EXPECT_NE(name.find(std::getenv("VEMO_SESSION")), std::string::npos);
}

TEST_F(SharedSectionTest, RefusesUnsafeNames) {
  // Unlike event names, which are encoded, these are turned down with a null result.
  for (const char* bad : {"", "a/b", "..", "a b", "../x"}) {
    EXPECT_EQ(SharedSection::Open(bad, 64), nullptr) << bad;
  }
  EXPECT_EQ(SharedSection::Open("ok", 0), nullptr);
}

TEST_F(SharedSectionTest, FirstUserCreatesZeroedOthersShareIt) {
  auto first = OpenBlock();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->created());
  auto* block = static_cast<Block*>(first->data());
  EXPECT_EQ(block->value, 5);
  EXPECT_EQ(block->text[0], 0);
  block->value = 9;
  std::strcpy(block->text, "kept");

  auto second = OpenBlock();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->created());
  // 9 and not 5: opening again did not run the initialiser over the live data.
  EXPECT_EQ(static_cast<Block*>(second->data())->value, 9);

  const pid_t child = ::fork();
  if (child == 0) {
    // Opened anew by name, although the fork also passed on the parent's mapping, so that the
    // child tests the lookup too.
    auto mine = OpenBlock();
    auto* seen = mine ? static_cast<Block*>(mine->data()) : nullptr;
    const bool ok = seen && !mine->created() && seen->value == 9 && std::strcmp(seen->text, "kept") == 0;
    // Written after the checks, for the parent to find through the pointer it already has.
    if (seen) seen->value = 11;
    ::_exit(ok ? 0 : 1);
  }
  EXPECT_EQ(WaitChild(child), 0);
  EXPECT_EQ(block->value, 11) << "the child's write is seen here";
}

TEST_F(SharedSectionTest, StartsAfreshWhenTheLastUserHasGone) {
  {
    auto section = OpenBlock();
    ASSERT_NE(section, nullptr);
    static_cast<Block*>(section->data())->value = 42;
  }
  // A process that held it and died without closing also lets go of it.
  const pid_t child = ::fork();
  if (child == 0) {
    auto section = OpenBlock();
    // created() shows that the parent's section went away at the end of its scope; the value is 5
    // again and not 42.
    const bool ok = section && section->created() && static_cast<Block*>(section->data())->value == 5;
    if (section) static_cast<Block*>(section->data())->value = 77;
    ::_exit(ok ? 0 : 1);  // no destructor runs
  }
  EXPECT_EQ(WaitChild(child), 0);
  // The child left 77 behind without closing. A fresh 5 shows that its death alone was enough to
  // drop its hold.
  auto again = OpenBlock();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->created());
  EXPECT_EQ(static_cast<Block*>(again->data())->value, 5);
}

TEST_F(SharedSectionTest, MutexReportsAHolderThatDied) {
  auto section = OpenBlock();
  ASSERT_NE(section, nullptr);
  auto* block = static_cast<Block*>(section->data());
  const pid_t child = ::fork();
  if (child == 0) {
    // The fork keeps the shared mapping at the same address, so the parent's pointer reaches the
    // same mutex here.
    block->mutex.lock();
    block->value = -1;  // half-done work
    ::_exit(0);         // dies holding the lock
  }
  ASSERT_EQ(WaitChild(child), 0);
  {
    // The lock is obtained although its holder is dead, and owner_died() warns that the data may
    // be half written, here -1. The repair is done while the lock is held, before others can see
    // the value.
    SharedMutexLock lock(block->mutex);
    EXPECT_TRUE(lock.owner_died());
    block->value = 5;  // repaired
  }
  // The inner scope has released the mutex by now, and the notice is given only once: this lock
  // finds it in normal order.
  SharedMutexLock lock(block->mutex);
  EXPECT_FALSE(lock.owner_died()) << "made consistent by the first locker";
}

}  // namespace
}  // namespace vemo::ipc
