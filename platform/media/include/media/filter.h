// Filters of a hand-built graph, by role, and their pins.
//
//   file reader       filesrc ! decodebin; its output pins are the streams the file holds
//   video renderer    videoconvert ! videoscale ! capsfilter ! VEMO_VIDEO_SINK
//   audio equaliser   audioconvert ! equalizer-10bands (flat)
//   audio renderer    audioconvert ! audioresample ! VEMO_AUDIO_SINK
//
// A role whose elements are not installed cannot be created, as a filter whose library is
// missing. VEMO_MEDIA_MISSING (a comma-separated list of the names "File Reader", "Video Render",
// "Audio EQ", "Audio Render") makes roles missing on purpose.
#pragma once

#include <media/hresult.h>

#include <memory>
#include <string>
#include <vector>

namespace vemo::media {

class FilterGraph;
struct FilterImpl;
struct PinImpl;

enum class FilterRole { FileReader, VideoRenderer, AudioEqualizer, AudioRenderer };
enum PIN_DIRECTION { PINDIR_INPUT = 0, PINDIR_OUTPUT = 1 };

// The role's name in a graph ("File Reader", "Video Render", "Audio EQ", "Audio Render").
const wchar_t* RoleName(FilterRole role);

class Pin {
 public:
  explicit Pin(std::shared_ptr<PinImpl> impl) : impl_(std::move(impl)) {}
  PIN_DIRECTION Direction() const;
  // True when the pin's first media type is video.
  bool IsVideo() const;
  bool IsConnected() const;
  PinImpl& Impl() const { return *impl_; }

 private:
  std::shared_ptr<PinImpl> impl_;
};

class Filter {
 public:
  ~Filter();
  Filter(const Filter&) = delete;
  Filter& operator=(const Filter&) = delete;

  // REGDB_E_CLASSNOTREG (no filter) when the role cannot be made here.
  static HRESULT Create(FilterRole role, std::unique_ptr<Filter>& out);

  FilterRole Role() const { return role_; }
  // The n-th pin of the direction (0-based), or null.
  std::unique_ptr<Pin> FindPin(PIN_DIRECTION direction, int n) const;
  std::vector<Pin> Pins(PIN_DIRECTION direction) const;

  // The file reader's IFileSourceFilter::Load: opens the file and waits (bounded) until the file's
  // streams are known. The reader must be in a graph. E_FAIL when the file cannot be read.
  HRESULT Load(const wchar_t* path);

  FilterImpl& Impl() const { return *impl_; }

 private:
  Filter(FilterRole role, std::unique_ptr<FilterImpl> impl);
  FilterRole role_;
  std::unique_ptr<FilterImpl> impl_;
};

}  // namespace vemo::media
