// The work behind the copy and delete box, on a thread of its own. It tells its host what to show
// through the host interface (which posts to the dialog) and waits only for the user's answer,
// which the dialog's thread gives; a stop wakes every wait.
#pragma once

#include <file/file_items.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vemo::file {

class IFileJobHost {
 public:
  virtual ~IFileJobHost() = default;
  // A new status line (an owned copy).
  virtual void OnJobText(std::wstring text) = 0;
  // Percent of the current file.
  virtual void OnJobProgress(int percent) = 0;
  // The overwrite question; the job waits for Answer.
  virtual void OnJobOverwrite(std::wstring text) = 0;
  // The target is full; the job waits for Answer, then ends.
  virtual void OnJobNoSpace(std::wstring text) = 0;
  // The work has ended on its own (not by Stop): `failures` items could not be done.
  virtual void OnJobFinished(int failures) = 0;
};

// The room a copy must leave on its target, in KB.
inline constexpr std::uint64_t kCopyMarginKb = 2048;
// Deletion shows at most one path per this many milliseconds.
inline constexpr int kDeleteTextIntervalMs = 100;

class FileJob {
 public:
  // `page` is the browser's page: inside folders only the files its listing shows are taken.
  FileJob(IFileJobHost& host, int page) : host_(host), page_(page) {}
  ~FileJob();
  FileJob(const FileJob&) = delete;
  FileJob& operator=(const FileJob&) = delete;

  void StartDelete(std::vector<FILE_ITEM> items);
  void StartCopy(std::vector<COPY_ITEM> items);
  // The user's answer to the last question.
  void Answer(bool yes);
  // Aborts the running file copy and stops before the next item; wakes a waiting question.
  void Stop();
  // Waits until the thread has ended.
  void Join();

 private:
  void RunDelete(std::vector<FILE_ITEM> items);
  void RunCopy(std::vector<COPY_ITEM> items);
  bool DeletePath(const std::wstring& path, bool folder, int depth, bool filtered);
  enum class Outcome { kDone, kFailed, kNoSpace, kCancelled };
  Outcome CopyOne(const std::wstring& source, const std::wstring& target);
  Outcome CopyTree(const std::wstring& source, const std::wstring& target, int depth);
  // Waits for Answer or Stop; true for yes.
  bool WaitAnswer();
  bool Stopped() const { return cancel_.load(); }
  void ShowDeleting(const std::wstring& path, bool force);

  IFileJobHost& host_;
  const int page_;
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::mutex lock_;
  std::condition_variable answered_;
  bool hasAnswer_ = false;
  bool answer_ = false;
  int failures_ = 0;
  std::int64_t lastTextMs_ = -1;
  int lastPercent_ = -1;
};

// True when a copy target may be written: a valid device path of at most 259 characters whose
// last component is a plain name.
bool IsSafeCopyTarget(const std::wstring& target);

}  // namespace vemo::file
