/*
 * Answers box requests from a fixed catalogue and one status record, which together are the whole
 * state. Browsing and playing are kept apart: 0x81..0x84 choose a category, 0x08 notes a record
 * number, and 0x09 turns that pair into the playing record. The name request 0x0A reads the chosen
 * category, while 0x0C, the texts and the track steps follow the playing one. There is no locking
 * here, so an owner that ticks on one thread and answers on another has to hold its own lock
 * around both.
 */
#include "satsim/box_model.h"

#include <algorithm>

namespace vemo::satsim {
namespace {

// Each track is one second longer than the one before, so lengths tell tracks apart: a base of 180
// gives "Song 3" 183 seconds, sent as 3 and 3.
std::vector<BoxTrack> Numbered(int count, const std::string& artist, const std::string& album, int seconds) {
  std::vector<BoxTrack> tracks;
  for (int i = 1; i <= count; ++i) tracks.push_back({"Song " + std::to_string(i), artist, album, seconds + i});
  return tracks;
}

// High byte first: 300 goes out as 01 2C. Bits above the lower sixteen are dropped.
void Put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
}

// [L, type, prefix bytes, text]
Bytes TextPayload(std::uint8_t type, int prefix, const std::string& text) {
  // The 0 holds the place of L, which is known only once the text is in.
  Bytes p{0, type};
  for (int i = 0; i < prefix; ++i) p.push_back(static_cast<std::uint8_t>(0xA0 + i));
  // The limit of 200 counts bytes, not characters, and keeps L within one byte: at most 1 + 6 +
  // 200 = 207.
  p.insert(p.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(text.size(), 200)));
  p[0] = static_cast<std::uint8_t>(p.size() - 1);
  return p;
}

}  // namespace

BoxCatalogue DefaultBoxCatalogue() {
  BoxCatalogue c;
  // The odd entries serve edge cases: "Evening" has empty artist and album texts, and "Nothing" is
  // a record without tracks.
  c[1] = {{"Morning Drive", Numbered(10, "The Box Band", "Sunrise", 180)},
          {"Evening", Numbered(3, "", "", 200)},
          {"Nothing", {}}};
  for (int i = 1; i <= 12; ++i) c[2].push_back({"Singer " + std::to_string(i), Numbered(2, "Singer", "Hits", 150)});
  c[3] = {{"Album A", Numbered(5, "A", "Album A", 120)}, {"Album B", Numbered(6, "B", "Album B", 120)}};
  c[4] = {{"Pop", Numbered(4, "Various", "Pop", 100)}};
  return c;
}

// The low range also takes in codes that Answer has no case for, such as 0x03; they get no reply.
// 0x80 is left out because category 0 cannot be chosen.
bool IsBoxCode(std::uint8_t code) { return code <= 0x13 || (code >= 0x81 && code <= 0x84); }

// Shuffle, repeat, the chosen category and the marker stay as they were.
void BoxModel::SetIdle() {
  status_.playing = status_.paused = false;
  status_.playingCategory = 0;
  status_.playingRecord = -1;
  status_.index = 0;
  status_.elapsedSeconds = 0;
}

// The numbers are stored unchecked; a record outside the catalogue later counts as having no
// tracks.
void BoxModel::SetPlaying(int category, int record, int index, bool paused, int elapsedSeconds) {
  status_.playingCategory = category;
  status_.playingRecord = record;
  status_.index = index;
  status_.playing = !paused;
  status_.paused = paused;
  status_.elapsedSeconds = elapsedSeconds;
  ++status_.marker;
}

// Elapsed time is not compared with the track's length, and no track change happens here.
void BoxModel::Tick() {
  if (status_.playing) ++status_.elapsedSeconds;
}

// Null means no valid playing record; a record without tracks gives an empty list instead. The
// pointer leads into catalogue_.
const std::vector<BoxTrack>* BoxModel::Tracks() const {
  const int c = status_.playingCategory;
  const int r = status_.playingRecord;
  if (c < 1 || c > 4 || r < 0 || static_cast<std::size_t>(r) >= catalogue_[c].size()) return nullptr;
  return &catalogue_[c][static_cast<std::size_t>(r)].tracks;
}

Bytes BoxModel::StatusPayload() const {
  const auto* tracks = Tracks();
  const int count = tracks ? static_cast<int>(tracks->size()) : 0;
  const BoxTrack* track = tracks && status_.index >= 0 && status_.index < count
                              ? &(*tracks)[static_cast<std::size_t>(status_.index)]
                              : nullptr;
  // Counts the records of the category being browsed, whereas the track count belongs to the
  // playing record.
  const int records =
      status_.category >= 1 && status_.category <= 4 ? static_cast<int>(catalogue_[status_.category].size()) : 0;
  Bytes p{16, 0x00, 0x00, static_cast<std::uint8_t>(status_.present ? 1 : 0)};
  Put16(p, status_.marker);
  Put16(p, static_cast<unsigned>(records));
  Put16(p, static_cast<unsigned>(status_.index));
  Put16(p, static_cast<unsigned>(count));
  p.push_back(static_cast<std::uint8_t>(status_.elapsedSeconds / 60));
  p.push_back(static_cast<std::uint8_t>(status_.elapsedSeconds % 60));
  // One bit per flag: paused with repeat on gives 2 + 8 = 10.
  p.push_back(static_cast<std::uint8_t>((status_.playing ? 1 : 0) | (status_.paused ? 2 : 0) |
                                        (status_.shuffle ? 4 : 0) | (status_.repeat ? 8 : 0)));
  const int length = track ? track->lengthSeconds : 0;
  p.push_back(static_cast<std::uint8_t>(length / 60));
  p.push_back(static_cast<std::uint8_t>(length % 60));
  return p;
}

std::vector<Bytes> BoxModel::Answer(const Bytes& p) {
  if (p.size() < 3) return {};
  const std::uint8_t code = p[1];
  // The record number sits in bytes 3 and 4, high byte first; a shorter request counts as record
  // 0.
  const unsigned record16 = p.size() >= 5 ? (unsigned{p[3]} << 8 | p[4]) : 0;
  const auto* tracks = Tracks();
  const int count = tracks ? static_cast<int>(tracks->size()) : 0;
  switch (code) {
    case 0x00: return {StatusPayload()};
    case 0x01:
      if (count > 0) {
        status_.playing = true;
        status_.paused = false;
      }
      return {};
    case 0x02:
      // Pause acts only on a playing track, so an idle box does not turn into a paused one.
      if (status_.playing) {
        status_.playing = false;
        status_.paused = true;
      }
      return {};
    case 0x04:
    case 0x05:
      // Also guards the modulo against a count of zero. Adding count - 1 steps back without going
      // negative: from index 0 of 10, (0 + 9) % 10 = 9. A paused track stays paused.
      if (count > 0) {
        status_.index = code == 0x04 ? (status_.index + 1) % count : (status_.index + count - 1) % count;
        status_.elapsedSeconds = 0;
        ++status_.marker;
      }
      return {};
    // Kept without a range check, which 0x09 makes against the category chosen by then.
    case 0x08: selected_ = static_cast<int>(record16); return {};
    case 0x09:
      if (status_.category >= 1 && selected_ < static_cast<int>(catalogue_[status_.category].size())) {
        status_.playingCategory = status_.category;
        status_.playingRecord = selected_;
        status_.index = 0;
        status_.elapsedSeconds = 0;
        ++status_.marker;
        // Tracks() is asked again because `tracks` was taken before the record changed. Record 2
        // of category 1 has no tracks, so it becomes the playing record with playing false.
        const bool any = Tracks() && !Tracks()->empty();
        status_.playing = any;
        status_.paused = false;
      }
      return {};
    case 0x0A: {
      const int c = status_.category;
      // A record out of range gets silence, unlike 0x0C, which replies with an empty name.
      if (c >= 1 && c <= 4 && record16 < catalogue_[c].size()) return {TextPayload(1, 4, catalogue_[c][record16].name)};
      return {};
    }
    case 0x0C: {
      const int c = status_.playingCategory;
      const int r = status_.playingRecord;
      const std::string name = c >= 1 && c <= 4 && r >= 0 && static_cast<std::size_t>(r) < catalogue_[c].size()
                                   ? catalogue_[c][static_cast<std::size_t>(r)].name
                                   : std::string();
      return {TextPayload(3, 4, name)};
    }
    case 0x0D:
    case 0x0E:
    case 0x0F: {
      const BoxTrack* t =
          tracks && status_.index < count ? &(*tracks)[static_cast<std::size_t>(status_.index)] : nullptr;
      // Without a current track the reply still goes out, with its six prefix bytes and no text.
      const std::string text = !t ? std::string() : code == 0x0D ? t->title : code == 0x0E ? t->artist : t->album;
      return {TextPayload(static_cast<std::uint8_t>(code - 0x0D + 4), 6, text)};
    }
    case 0x10: status_.shuffle = true; return {};
    case 0x11: status_.shuffle = false; return {};
    case 0x12: status_.repeat = true; return {};
    case 0x13: status_.repeat = false; return {};
    default:
      // Only the browsed category changes; the playing record and the noted selection stay.
      if (code >= 0x81 && code <= 0x84) status_.category = code - 0x80;
      return {};
  }
}

}  // namespace vemo::satsim
