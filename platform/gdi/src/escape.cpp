/*
 * Accepts ExtEscape calls by keeping a copy of each request in one mutex-guarded list for the
 * process; nothing is sent to a device. The list can be copied out or emptied, and setting
 * VEMO_LOG to 1 also prints each request to stderr.
 */
#include "gdi/escape.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace vemo::gdi {
namespace {

struct Recorder {
  std::mutex mutex;
  std::vector<EscapeRecord> records;
};

// Escapes are few (one per change of a player's state); the record is bounded all the same.
constexpr std::size_t kMaxRecords = 4096;

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

void Log(const EscapeRecord& record) {
  const char* flag = std::getenv("VEMO_LOG");
  if (flag == nullptr || std::strcmp(flag, "1") != 0) return;
  std::fprintf(stderr, "ExtEscape 0x%X", static_cast<unsigned>(record.escape));
  if (record.input.size() == 4) {
    std::uint32_t value = 0;
    // Copying the bytes avoids a misaligned read; they are taken in the machine's own byte order.
    std::memcpy(&value, record.input.data(), 4);
    std::fprintf(stderr, " %u", value);
  } else {
    std::fprintf(stderr, " (%zu bytes)", record.input.size());
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

std::vector<EscapeRecord> RecordedEscapes() {
  Recorder& recorder = TheRecorder();
  std::lock_guard lock(recorder.mutex);
  // The copy is made under the lock, so later escapes do not change it.
  return recorder.records;
}

void ClearRecordedEscapes() {
  Recorder& recorder = TheRecorder();
  std::lock_guard lock(recorder.mutex);
  recorder.records.clear();
}

}  // namespace vemo::gdi

int ExtEscape(HDC hdc, int escape, int inputSize, LPCSTR input, int, LPSTR) {
  if (hdc == nullptr || inputSize < 0 || (inputSize > 0 && input == nullptr)) return 0;
  vemo::gdi::EscapeRecord record;
  record.escape = escape;
  // A null input gets here only with size 0 and gives an empty record.
  record.input.assign(reinterpret_cast<const std::uint8_t*>(input),
                      reinterpret_cast<const std::uint8_t*>(input) + inputSize);
  // Logging has to come before the record is moved into the list, and it runs outside the lock.
  vemo::gdi::Log(record);
  vemo::gdi::Recorder& recorder = vemo::gdi::TheRecorder();
  std::lock_guard lock(recorder.mutex);
  // When full, the list drops its oldest record.
  if (recorder.records.size() >= vemo::gdi::kMaxRecords) recorder.records.erase(recorder.records.begin());
  recorder.records.push_back(std::move(record));
  return 1;
}
