/*
 * Models a satellite receiver with three services, each a table of channels and their songs, plus
 * the tuned channel, current song and power state. Answer takes a request payload, updates that
 * state and returns the reply payloads, if there are any. Tuning goes through TuneTo and Present,
 * while text replies are built from CurrentChannel. Payloads here hold length, code and data;
 * start bytes and checksum are added elsewhere. There is no locking, so callers must serialise
 * access.
 */
#include "satsim/sat_receiver.h"

#include <algorithm>
#include <charconv>

namespace vemo::satsim {
namespace {

// Data is cut at 254 bytes so that the length, which also counts the code, fits in one byte. Three
// data bytes give a length of 4.
Bytes Payload(std::uint8_t code, const Bytes& data) {
  const std::size_t count = std::min<std::size_t>(data.size(), 254);
  Bytes p(count + 2);
  p[0] = static_cast<std::uint8_t>(count + 1);
  p[1] = code;
  std::copy_n(data.begin(), count, p.begin() + 2);
  return p;
}

// The parts are views into line, which must outlive them. Empty fields are kept: two tabs in a row
// give an empty part, and an empty line gives one part.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    parts.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) return parts;
    start = tab + 1;
  }
}

ChannelMap Stelmar2Channels() {
  return {
      {1, {"Preview", "Info", {{"Stelmar", "Channel Guide"}}}},
      {7, {"Seventies", "Decades", {{"Marla Vent", "Lantern Road"}, {"The Quiet Ones", "Bright Harbour"}}}},
      {20, {"Hits One", "Pop", {{"Jona Reel", "Paper Sky"}, {"Tilde", "Neon Rivers"}}}},
      {32, {"Coffee House", "Folk", {{"Ada Lind", "Morning Kettle"}, {"Bram & Co", "Slow Trains"}}}},
      {184, {"Scan Start", "Scan", {{"Various", "Sampler"}}}},
      {200, {"Jazz Café", "Jazz", {{"Élodie Brun", "Nuit Bleue"}, {"Kōji Sato", "Rain Step"}}}},
      {255, {"Last Stop", "Talk", {{"Host", "Late Show"}}}},
  };
}

// Any value other than 1 selects the second table.
ChannelMap OrbisChannels(int which) {
  if (which == 1) {
    return {
        {1, {"Orbis Lobby", "Info", {{"Orbis", "Welcome"}}}},
        {12, {"Rock Mile", "Rock", {{"Stone Arc", "Gravel"}, {"Iron Field", "Wires"}}}},
        {40, {"Classics", "Classical", {{"Orchestra North", "Suite No. 3"}}}},
    };
  }
  return {
      {1, {"Orbis Two", "Info", {{"Orbis", "Guide"}}}},
      {33, {"Country Way", "Country", {{"Lee Dawes", "Dust Roads"}}}},
      {90, {"News Desk", "News", {{"Desk", "Headlines"}}}},
  };
}

}  // namespace

SatReceiver::SatReceiver() {
  services_[0] = Stelmar2Channels();
  services_[1] = OrbisChannels(1);
  services_[2] = OrbisChannels(2);
}

// A service outside 0 to 2 is ignored. The tuned channel number is kept even if the new table
// lacks it; CurrentChannel then returns null until a tune finds a channel.
void SatReceiver::SetChannels(int service, ChannelMap channels) {
  if (service < 0 || service > 2) return;
  services_[service] = std::move(channels);
  song_ = 0;
}

// Each line holds service, channel number, name, category, artist and title. Everything is parsed
// into a local table first, so a bad line leaves the present services untouched.
bool SatReceiver::LoadChannels(std::string_view text, std::string* error) {
  ChannelMap loaded[3];
  bool seen[3] = {false, false, false};
  int lineNumber = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Comments and blank lines count too, so the number in the error matches the text as written.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const auto parts = SplitTabs(line);
    int service = -1;
    unsigned number = 0;
    // The field count is tested first, which is what makes reading parts[0] and parts[1] valid.
    const bool ok = parts.size() == 6 &&
                    std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), service).ec == std::errc{} &&
                    std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), number).ec == std::errc{} &&
                    service >= 0 && service <= 2 && number <= 255;
    if (!ok) {
      if (error) *error = "line " + std::to_string(lineNumber) + ": expected 6 tab-separated fields";
      return false;
    }
    seen[service] = true;
    // Lines that repeat a channel add songs to it, and the last line's name and category stand.
    SatChannel& channel = loaded[service][static_cast<std::uint8_t>(number)];
    channel.name = parts[2];
    channel.category = parts[3];
    channel.songs.push_back({std::string(parts[4]), std::string(parts[5])});
  }
  for (int s = 0; s < 3; ++s) {
    // Services the text did not mention keep their old channels.
    if (seen[s]) services_[s] = std::move(loaded[s]);
  }
  song_ = 0;
  return true;
}

// The pointer leads into the service's table and is good only until that table is replaced.
const SatChannel* SatReceiver::CurrentChannel() const {
  const auto& map = services_[service_];
  const auto it = map.find(channel_);
  return it == map.end() ? nullptr : &it->second;
}

// Searches from a channel number in the direction of step, wrapping between 255 and 0. With
// channels 5 and 9, stepping up from 9 passes 255 and 0 and finds 5. The 257 rounds cover the full
// circle, so a channel that is alone in its table finds itself.
std::optional<std::uint8_t> SatReceiver::Present(std::uint8_t from, int step, bool includeFrom) const {
  const auto& map = services_[service_];
  if (map.empty()) return std::nullopt;
  int c = from;
  for (int i = 0; i < 257; ++i) {
    // Adding 256 keeps the sum from going negative when stepping down from 0, which gives 255.
    if (i > 0 || !includeFrom) c = (c + step + 256) % 256;
    if (map.count(static_cast<std::uint8_t>(c))) return static_cast<std::uint8_t>(c);
  }
  return std::nullopt;
}

void SatReceiver::TuneTo(std::uint8_t channel, int step, bool includeFrom) {
  // With an empty table the channel stays as it was, but the song still goes back to the first.
  if (const auto found = Present(channel, step, includeFrom)) channel_ = *found;
  song_ = 0;
}

Bytes SatReceiver::StatusFrame() const {
  // d5 is the channel, d10 the service type; the other bytes carry nothing the head unit reads.
  return Payload(kStatusCode, Bytes{1, 0, 0, channel_, 0, 0, 0, 0, static_cast<std::uint8_t>(service_)});
}

Bytes SatReceiver::TextFrame(std::uint8_t code, std::string_view text) const {
  // The category has two bytes before its text, the other texts three.
  Bytes data = code == kCategoryFrame ? Bytes{1, channel_} : Bytes{1, channel_, 0};
  data.insert(data.end(), text.begin(), text.end());
  return Payload(code, data);
}

std::vector<Bytes> SatReceiver::TextFrames() const {
  const SatChannel* channel = CurrentChannel();
  // The remainder keeps the index within this channel's song list. Four frames are returned even
  // without a channel or song, with empty texts, because callers pick them by position: category,
  // name, artist, title.
  const SatSong* song = channel && !channel->songs.empty() ? &channel->songs[song_ % channel->songs.size()] : nullptr;
  return {TextFrame(kCategoryFrame, channel ? channel->category : ""),
          TextFrame(kNameFrame, channel ? channel->name : ""), TextFrame(kArtistFrame, song ? song->artist : ""),
          TextFrame(kTitleFrame, song ? song->title : "")};
}

// Returns false and changes nothing when there is no second song to move to.
bool SatReceiver::NextSong() {
  const SatChannel* channel = CurrentChannel();
  if (!channel || channel->songs.size() < 2) return false;
  song_ = (song_ + 1) % channel->songs.size();
  return true;
}

std::vector<Bytes> SatReceiver::Answer(const Bytes& payload) {
  if (payload.size() < 2) return {};
  const std::uint8_t code = payload[1];
  // Bytes missing from a short request read as zero.
  const auto param = [&](std::size_t i) -> std::uint8_t { return i < payload.size() ? payload[i] : 0; };
  switch (code) {
    case 0x1E: return {StatusFrame()};
    case 0x1F:
    case 0x26: on_ = true; return {};
    case 0x21: on_ = false; return {};
    case 0x22: TuneTo(channel_, -1, false); return {};
    case 0x23: TuneTo(channel_, +1, false); return {};
    // An absent channel number moves up to the next present one; with channels 5 and 9, asking for
    // 6 tunes 9.
    case 0x27: TuneTo(param(4), +1, true); return {};
    case 0x2A:
    case 0x2B:
    case 0x2C:
    // The four codes map to positions 0 to 3, so 0x2C returns the artist.
    case 0x2D: return {TextFrames()[code - 0x2A]};
    case 0x34: {
      Bytes data{1};
      data.insert(data.end(), version_.begin(), version_.end());
      return {Payload(kVersionReplyCode, data)};
    }
    case 0x35:
      if (param(3) <= 2) {
        // Set before tuning, because Present searches the table of the selected service. The
        // channel number is kept if the new service has it.
        service_ = param(3);
        TuneTo(channel_, +1, true);
      }
      return {};
    default: return {};
  }
}

}  // namespace vemo::satsim
