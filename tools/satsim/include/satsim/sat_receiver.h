// The satellite receiver as the simulator models it: three services, each a map of channels with a name,
// a category and a list of songs, the current service and channel, and the frames it answers with.
// Pure logic: no line, no thread, no clock (the simulator ticks the songs).
#pragma once

#include "satsim/pty_transport.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vemo::satsim {

struct SatSong {
  std::string artist;  // UTF-8 (or any bytes a test wants on the line)
  std::string title;
};

struct SatChannel {
  std::string name;
  std::string category;
  std::vector<SatSong> songs;
};

using ChannelMap = std::map<std::uint8_t, SatChannel>;

// Answer codes and text frames.
inline constexpr std::uint8_t kStatusCode = 0x1E;
inline constexpr std::uint8_t kVersionReplyCode = 0x25;
inline constexpr std::uint8_t kCategoryFrame = 0x21;
inline constexpr std::uint8_t kNameFrame = 0x22;
inline constexpr std::uint8_t kArtistFrame = 0x23;
inline constexpr std::uint8_t kTitleFrame = 0x24;
inline constexpr std::uint8_t kSignalReport = 0x40;  // a report the head unit has no use for

class SatReceiver {
 public:
  SatReceiver();  // the built-in channel maps

  void SetChannels(int service, ChannelMap channels);
  // Lines "service<TAB>number<TAB>name<TAB>category<TAB>artist<TAB>title"; a channel named again adds a
  // song. Lines starting with '#' are skipped. False (nothing changed) on a malformed line.
  bool LoadChannels(std::string_view text, std::string* error = nullptr);

  // The frames (payloads [L, code, ...]) that answer one request; empty for requests answered by silence.
  std::vector<Bytes> Answer(const Bytes& payload);

  // The current channel's texts, as text frames 0x21..0x24.
  std::vector<Bytes> TextFrames() const;
  Bytes StatusFrame() const;
  Bytes TextFrame(std::uint8_t code, std::string_view text) const;

  // The next song of the current channel; true when the channel has songs to change between.
  bool NextSong();

  void SetVersion(std::string text) { version_ = std::move(text); }
  int Service() const { return service_; }
  std::uint8_t Channel() const { return channel_; }
  bool PoweredOn() const { return on_; }
  const SatChannel* CurrentChannel() const;

 private:
  // The channel itself when present, else the next present one in the direction given (wrapping).
  std::optional<std::uint8_t> Present(std::uint8_t from, int step, bool includeFrom) const;
  void TuneTo(std::uint8_t channel, int step, bool includeFrom);

  ChannelMap services_[3];
  int service_ = 0;
  std::uint8_t channel_ = 1;
  std::size_t song_ = 0;
  bool on_ = false;
  std::string version_ = "SATSIM 1.2";
};

}  // namespace vemo::satsim
