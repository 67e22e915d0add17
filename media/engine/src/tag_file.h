// Reading the few bytes a tag reader needs: a file opened once, read at offsets or as a stream
// through a small buffer, and the same stream over bytes in memory.
#pragma once

#include <media_engine/track_info.h>

#include <cstddef>
#include <cstdint>
#include <optional>

class TagFile {
 public:
  explicit TagFile(const wchar_t* path);
  ~TagFile();
  TagFile(const TagFile&) = delete;
  TagFile& operator=(const TagFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // The size of a regular file; nullopt for anything else. Only the readers that need it ask
  // (one more system call), the header reader fails on the first read of anything else.
  std::optional<std::uint64_t> Size() const;
  // All `count` bytes at `offset`, or false.
  bool ReadAt(std::uint64_t offset, void* out, std::size_t count) const;
  // Up to `count` bytes at `offset`; the number read.
  std::size_t ReadSome(std::uint64_t offset, void* out, std::size_t count) const;

 private:
  int fd_ = -1;
};

// A stream of bytes with forward skips, as the ASF walk reads its header.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The bytes read (fewer at the end).
  virtual std::size_t Read(void* out, std::size_t count) = 0;
  virtual void Skip(std::uint64_t count) = 0;
};

class FileByteSource final : public ByteSource {
 public:
  explicit FileByteSource(const TagFile& file) : file_(file) {}
  std::size_t Read(void* out, std::size_t count) override;
  void Skip(std::uint64_t count) override { position_ += count; }

 private:
  const TagFile& file_;
  std::uint64_t position_ = 0;
  // The header's first objects come in one read.
  std::uint8_t buffer_[4096];
  std::uint64_t buffer_start_ = 0;
  std::size_t buffer_size_ = 0;
};

class MemoryByteSource final : public ByteSource {
 public:
  MemoryByteSource(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
  std::size_t Read(void* out, std::size_t count) override;
  void Skip(std::uint64_t count) override { position_ += count; }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::uint64_t position_ = 0;
};

// The ASF header walk over a stream (see ReadWmaTags).
int ParseAsf(ByteSource& source, ASF_CONTENT_DESCRIPTION* record);
