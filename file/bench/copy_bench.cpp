// Speed of the copy worker against cp on the same data: one large file, and a folder of many small
// ones. Each iteration copies into a fresh target; the source stays in the page cache, as it does
// when the same disk is copied from again. Goals: 80 % of cp's speed for the large file, 50 % for the
// small ones (the worker checks the room left and shows every file, cp does neither).
#include <benchmark/benchmark.h>
#include <file/file_items.h>
#include <file/file_system.h>
#include <support/scoped_session.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "file_job.h"

namespace {

namespace fs = std::filesystem;

// VEMO_COPY_BENCH_MB makes the large file smaller where the disk is short of room.
std::uint64_t LargeFileBytes() {
  // An unset variable gives 512. Text that atol reads as zero or less, such as "abc" or "-5",
  // falls back to 512 as well. The shift by 20 turns megabytes into bytes: 512 becomes
  // 536,870,912.
  const char* megabytes = std::getenv("VEMO_COPY_BENCH_MB");
  const long value = megabytes ? std::atol(megabytes) : 512;
  return static_cast<std::uint64_t>(value > 0 ? value : 512) << 20;
}
// Together 2000 files of 102,400 bytes, 204,800,000 bytes for one copy of the folder.
constexpr int kSmallFiles = 2000;
constexpr std::size_t kSmallFileBytes = 100 * 1024;

// Writes `bytes` bytes in blocks of 1 MiB that hold a repeating pattern (7, 138, 13, ...) instead
// of zeros. The last block is cut to what is left, so a small file is a single write of 102,400
// bytes, and 0 leaves an empty file.
void WriteFile(const fs::path& path, std::uint64_t bytes) {
  std::vector<char> block(1 << 20);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 131 + 7);
  std::ofstream out(path, std::ios::binary);
  for (std::uint64_t left = bytes; left > 0;) {
    const std::size_t now = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
    out.write(block.data(), static_cast<std::streamsize>(now));
    left -= now;
  }
}

// The data, made once for all benchmarks of the run.
struct Data {
  // Declared first, so it exists before the constructor body asks it for paths and is destroyed
  // after the two path members.
  vemo::test::ScopedSession session;
  fs::path large;
  fs::path folder;
  Data() {
    fs::create_directories(session.HostPath("USB Disk/Small"));
    fs::create_directories(session.HostPath("Storage Card"));
    large = session.HostPath("USB Disk/large.mp3");
    WriteFile(large, LargeFileBytes());
    folder = session.HostPath("USB Disk/Small");
    for (int i = 0; i < kSmallFiles; ++i) WriteFile(folder / ("song" + std::to_string(i) + ".mp3"), kSmallFileBytes);
  }
};

// Built on the first call, which each benchmark makes ahead of its timed loop, so writing the
// sources does not count as copying time.
Data& TheData() {
  static Data data;
  return data;
}

class WaitingHost : public vemo::file::IFileJobHost {
 public:
  void OnJobText(std::wstring) override {}
  void OnJobProgress(int) override {}
  void OnJobOverwrite(std::wstring) override {}
  void OnJobNoSpace(std::wstring) override {}
  void OnJobFinished(int failures) override { failures_ = failures; }
  // Starts at -1, so a job that ends without reporting is taken for a failed one: RunWorker
  // accepts 0 alone.
  int failures_ = -1;
};

COPY_ITEM Item(const std::wstring& source, const std::wstring& target, int type) {
  COPY_ITEM item{};
  // wstring::copy adds no terminator. The zeroed item and the limit of MAX_PATH - 1 leave a zero
  // at the end; a longer path is cut.
  source.copy(item.szSource, MAX_PATH - 1);
  target.copy(item.szTarget, MAX_PATH - 1);
  item.nType = type;
  return item;
}

void RunWorker(benchmark::State& state, const COPY_ITEM& item) {
  // The host is declared before the job and so outlives it. Join has to come before failures_ is
  // read, as the result is there once the job has ended.
  WaitingHost host;
  vemo::file::FileJob job(host, FILETYPE_AUDIO);
  job.StartCopy({item});
  job.Join();
  if (host.failures_ != 0) state.SkipWithError("the copy failed");
}

// The measured time includes starting the process. If cp cannot be started, the child leaves with
// 127 through _exit, which skips the exit handlers and stream buffers inherited from the
// benchmark, and the parent reports the failure.
void RunCp(benchmark::State& state, const fs::path& source, const fs::path& target) {
  const pid_t child = ::fork();
  if (child == 0) {
    const char* const argv[] = {"cp", "-r", source.c_str(), target.c_str(), nullptr};
    ::execvp("cp", const_cast<char* const*>(argv));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("cp failed");
}

// Takes a file or a whole tree. It must run after each copy: cp -r into an existing folder would
// create Small\Small rather than a fresh target.
void Clean(const fs::path& target) {
  std::error_code ignored;
  fs::remove_all(target, ignored);
}

void BM_LargeFile_Worker(benchmark::State& state) {
  Data& data = TheData();
  const fs::path target = data.session.HostPath("Storage Card/large.mp3");
  for (auto _ : state) {
    // The worker takes device paths while Clean takes the host path of the same target, so the two
    // have to be changed together.
    RunWorker(state, Item(L"\\USB Disk\\large.mp3", L"\\Storage Card\\large.mp3", FILETYPE_AUDIO));
    state.PauseTiming();
    Clean(target);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LargeFileBytes()));
}

void BM_LargeFile_Cp(benchmark::State& state) {
  Data& data = TheData();
  const fs::path target = data.session.HostPath("Storage Card/large.mp3");
  for (auto _ : state) {
    RunCp(state, data.large, target);
    state.PauseTiming();
    Clean(target);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * LargeFileBytes()));
}

void BM_SmallFiles_Worker(benchmark::State& state) {
  Data& data = TheData();
  const fs::path target = data.session.HostPath("Storage Card/Small");
  for (auto _ : state) {
    RunWorker(state, Item(L"\\USB Disk\\Small", L"\\Storage Card\\Small", FILETYPE_FOLDER));
    state.PauseTiming();
    Clean(target);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSmallFiles);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSmallFiles * kSmallFileBytes));
}

void BM_SmallFiles_Cp(benchmark::State& state) {
  Data& data = TheData();
  const fs::path target = data.session.HostPath("Storage Card/Small");
  for (auto _ : state) {
    RunCp(state, data.folder, target);
    state.PauseTiming();
    Clean(target);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSmallFiles);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSmallFiles * kSmallFileBytes));
}

// Real time is needed because the copying happens outside the benchmark's own thread, in the job
// or in the cp process; that thread's CPU time would show little but waiting.
BENCHMARK(BM_LargeFile_Worker)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_LargeFile_Cp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SmallFiles_Worker)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SmallFiles_Cp)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
