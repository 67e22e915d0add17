// The simulated tuner: commands arrive on the simulator's reader thread and only change state and
// wake the worker; the worker runs seeks and sweeps step by step and streams RDS in between, so a
// new command ends a sweep at its next step.
#include "mcusim/tuner_simulator.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vemo::mcusim {

namespace {

// The format must take exactly one unsigned argument.
std::string Format(const char* format, unsigned value) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, format, value);
  return std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// Splits a station line into words; a double-quoted part keeps its spaces.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::string word;
  // "any" tells an empty quoted word from mere blanks. The quotes themselves are dropped, so
  // ps="POP FM" becomes the one word ps=POP FM; an unclosed quote runs to the end of the line.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if ((c == ' ' || c == '\t') && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word.push_back(c);
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

}  // namespace

std::optional<std::vector<TunerStation>> TunerSimulator::ParseStations(std::string_view text, std::string* error) {
  std::vector<TunerStation> stations;
  std::istringstream in{std::string(text)};
  std::string line;
  int number = 0;
  // The number counts skipped lines too, so it matches the position in the text. A null error
  // pointer only loses the message.
  auto fail = [&](const std::string& why) -> std::optional<std::vector<TunerStation>> {
    if (error) *error = "line " + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') continue;
    if (words.size() < 2 || (words[0] != "FM" && words[0] != "AM")) return fail("expected FM or AM and a frequency");
    TunerStation s;
    s.am = words[0] == "AM";
    char* end = nullptr;
    s.freq = static_cast<unsigned>(std::strtoul(words[1].c_str(), &end, 10));
    // A non-digit after the number is refused, so "95.1" fails. The region plans are not consulted
    // here.
    if (*end != 0 || s.freq == 0 || s.freq > 19999) return fail("bad frequency " + words[1]);
    for (std::size_t i = 2; i < words.size(); ++i) {
      const std::string& w = words[i];
      const std::size_t eq = w.find('=');
      // A word without "=" is all key and has an empty value, which is how "tp" and "ta" are
      // written.
      const std::string key = w.substr(0, eq);
      const std::string value = eq == std::string::npos ? std::string() : w.substr(eq + 1);
      if (key == "pi") {
        s.pi = static_cast<std::uint16_t>(std::strtoul(value.c_str(), nullptr, 16));
      } else if (key == "pty") {
        // Keeps the five bits that fit block B: 33 becomes 1.
        s.pty = std::atoi(value.c_str()) & 31;
      } else if (key == "ps") {
        s.ps = value.substr(0, 8);
      } else if (key == "rt") {
        // Repeated "rt" words add up, in the order in which they are later shown.
        s.texts.push_back(value.substr(0, 64));
      } else if (key == "af") {
        std::istringstream codes(value);
        for (std::string code; std::getline(codes, code, ',');) {
          s.af.push_back(static_cast<std::uint8_t>(std::atoi(code.c_str())));
        }
      } else if (key == "tp") {
        s.tp = true;
      } else if (key == "ta") {
        s.ta = true;
      } else if (key == "eon") {
        s.eonPs = value.substr(0, 8);
      } else {
        return fail("unknown word " + w);
      }
    }
    stations.push_back(std::move(s));
  }
  return stations;
}

std::vector<TunerStation> TunerSimulator::DefaultStations() {
  static constexpr std::string_view kDefault =
      "FM 8850 pi=C201 pty=1 ps=\"NEWS 24\" rt=\"Headlines every half hour\" af=20,35 tp\n"
      "FM 9000 pi=D3C2 pty=10 ps=\"POP FM\" rt=\"Now playing: the morning show\" rt=\"Traffic at ten past\" "
      "af=25,30,45 tp eon=\"CITY\"\n"
      "FM 9370 pi=C403 pty=14 ps=\"CLASSIC\" rt=\"Symphony No. 5\"\n"
      "FM 10110 pi=C504 pty=24 ps=\"JAZZ\" rt=\"Late night jazz\"\n"
      "FM 10580\n"
      "AM 639\n"
      "AM 1008\n";
  // Dereferenced unchecked, so an edit that breaks the built-in list would break this call.
  return *ParseStations(kDefault, nullptr);
}

TunerSimulator::TunerSimulator(McuSimulator& mcu, std::vector<TunerStation> stations, TunerOptions options)
    : mcu_(mcu), stations_(std::move(stations)), options_(options) {
  // stations_ is const and thread_ is the last member, so the worker starts with all other members
  // built and may keep pointers into the list.
  thread_ = std::thread(&TunerSimulator::Run, this);
  mcu_.SetCommandHandler([this](const std::string& text) { OnCommand(text); });
}

TunerSimulator::~TunerSimulator() {
  // Comes first because it waits for a running OnCommand; after it no command can reach this
  // object. The McuSimulator must therefore outlive the tuner.
  mcu_.SetCommandHandler(nullptr);
  {
    std::lock_guard lock(mutex_);
    // Either change ends a Pause early, so a running sweep gives up at once instead of delaying
    // the join.
    stop_ = true;
    ++generation_;
  }
  wake_.notify_all();
  thread_.join();
}

void TunerSimulator::SetOptions(const TunerOptions& options) {
  std::lock_guard lock(mutex_);
  options_ = options;
}

TunerOptions TunerSimulator::Options() const {
  std::lock_guard lock(mutex_);
  return options_;
}

unsigned TunerSimulator::Frequency() const {
  std::lock_guard lock(mutex_);
  return freq_;
}
bool TunerSimulator::IsAm() const {
  std::lock_guard lock(mutex_);
  return am_;
}
int TunerSimulator::Region() const {
  std::lock_guard lock(mutex_);
  return region_;
}
bool TunerSimulator::IsOn() const {
  std::lock_guard lock(mutex_);
  return on_;
}
std::vector<std::string> TunerSimulator::Recorded() const {
  std::lock_guard lock(mutex_);
  return recorded_;
}
std::size_t TunerSimulator::GroupsSent() const {
  std::lock_guard lock(mutex_);
  return groupsSent_;
}

// FM values are in 10 kHz and AM values in kHz. Each range is a whole number of steps, so stepping
// up from the minimum lands exactly on the maximum. Region 2 has the finer FM step.
TunerSimulator::Plan TunerSimulator::PlanOf(int region) const {
  switch (region) {
    case 1: return {8750, 10790, 10, 520, 1710, 10};
    case 2: return {8750, 10800, 5, 531, 1620, 9};
    default: return {8750, 10800, 10, 531, 1620, 9};
  }
}

// Only an exact match counts: with a step of 10, a seek along 8750, 8760 ... passes a station at
// 8855 unseen. Of duplicates the first wins. No lock is needed, as the list never changes.
const TunerStation* TunerSimulator::StationAt(bool am, unsigned freq) const {
  for (const TunerStation& s : stations_) {
    if (s.am == am && s.freq == freq) return &s;
  }
  return nullptr;
}

void TunerSimulator::SendTuned(bool am, unsigned freq, bool seeking) {
  mcu_.SendLine(Format(am ? "A%05u" : "F%05u", freq) + (seeking ? "i" : ""));
}

// Gets the text without its "$", on the reader thread. Tuning, start, seek and "C" commands raise
// generation_, which makes a running job stop, and release the lock before waking the worker or
// sending, so that a blocked write does not hold up the worker. Unknown text is dropped without a
// word.
void TunerSimulator::OnCommand(const std::string& text) {
  std::unique_lock lock(mutex_);
  const TunerOptions options = options_;
  // A letter and exactly five digits, as in "F09000".
  const bool tune = text.size() == 6 && (text[0] == 'F' || text[0] == 'A') &&
                    text.find_first_not_of("0123456789", 1) == std::string::npos;
  if (tune) {
    ++generation_;
    job_ = Job::kNone;
    am_ = text[0] == 'A';
    freq_ = static_cast<unsigned>(std::strtoul(text.c_str() + 1, nullptr, 10));
    on_ = true;
    const bool am = am_;
    const unsigned freq = freq_;
    lock.unlock();
    wake_.notify_all();
    if (options.reportEveryTune) SendTuned(am, freq, false);
    return;
  }
  if (text == "O0" || text == "O1" || text == "O2") {
    ++generation_;
    job_ = Job::kNone;
    // Only the region changes; band and frequency stay, even if they lie outside the new plan.
    region_ = text[1] - '0';
    on_ = true;
    const bool am = am_;
    const unsigned freq = freq_;
    lock.unlock();
    wake_.notify_all();
    // The new state holds even when no answer is sent. Otherwise the tuned line must precede the
    // "E".
    if (!options.answerStart) return;
    if (options.reportOnStart) SendTuned(am, freq, false);
    mcu_.SendLine("E");
    return;
  }
  if (text == "S+" || text == "S-" || text == "S") {
    ++generation_;
    job_ = text == "S+" ? Job::kSeekUp : text == "S-" ? Job::kSeekDown : Job::kSweep;
    on_ = true;
    lock.unlock();
    wake_.notify_all();
    return;
  }
  if (text == "C") {
    ++generation_;
    job_ = Job::kNone;
    // Band and frequency survive, so a later "O" line reports them again.
    on_ = false;
    lock.unlock();
    wake_.notify_all();
    return;
  }
  if (text == "rp+" || text == "rp-" || text == "rf+" || text == "rf-" ||
      (text.size() == 4 && text.compare(0, 2, "ry") == 0)) {
    // generation_ is left alone, so a switch does not interrupt a seek.
    recorded_.push_back(text);
  }
}

// Waits one step of a job. True means that the delay ran out with no newer command; the condition
// is tested under the lock, so a command given between two steps is noticed as well.
bool TunerSimulator::Pause(std::chrono::milliseconds delay, unsigned generation) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, delay, [&] { return generation_ != generation || stop_; });
  return generation_ == generation && !stop_;
}

// Works on copies taken at the start: options changed during a job count from the next one. The
// generation was read together with the job, so a command that came in between already ends it at
// the first Pause.
bool TunerSimulator::RunJob(Job job, unsigned generation) {
  bool am;
  unsigned freq;
  TunerOptions options;
  {
    std::lock_guard lock(mutex_);
    am = am_;
    freq = freq_;
    options = options_;
  }
  const Plan plan = PlanOf(Region());
  const unsigned min = am ? plan.amMin : plan.fmMin, max = am ? plan.amMax : plan.fmMax;
  const unsigned step = am ? plan.amStep : plan.fmStep;
  // Both ends count: FM in region 0 gives (10800 - 8750) / 10 + 1 = 206 channels.
  const unsigned span = (max - min) / step + 1;
  auto setFreq = [&](unsigned f) {
    std::lock_guard lock(mutex_);
    // A tune command may arrive just after Pause returned; without this test the old job would
    // overwrite its frequency.
    if (generation_ == generation) freq_ = f;
  };
  if (job == Job::kSweep) {
    // Does not stop at stations: they differ only by the missing "i". A completed sweep leaves the
    // tuner at the plan's maximum.
    for (unsigned f = min; f <= max; f += step) {
      if (!Pause(options.stepDelay, generation)) return false;
      setFreq(f);
      SendTuned(am, f, StationAt(am, f) == nullptr);
    }
  } else {
    const bool up = job == Job::kSeekUp;
    // From outside the plan, the seek goes on as if tuned to the minimum.
    unsigned f = freq < min || freq > max ? min : freq;
    // Bounded by the channel count: with no station in the band, a seek that began on a channel of
    // the plan comes back to it and ends there, its last line still marked "i".
    for (unsigned i = 0; i < span; ++i) {
      // Wraps at both ends: with step 10, up from 10800 gives 8750 and down from 8750 gives 10800.
      f = up ? (f + step > max ? min : f + step) : (f < min + step ? max : f - step);
      if (!Pause(options.stepDelay, generation)) return false;
      setFreq(f);
      const bool station = StationAt(am, f) != nullptr;
      SendTuned(am, f, !station);
      if (station) break;
    }
  }
  {
    std::lock_guard lock(mutex_);
    // Tested under the same lock that clears job_, or a job requested at this moment would be
    // wiped out. An interrupted job sends no "E".
    if (generation_ != generation) return false;
    job_ = Job::kNone;
  }
  mcu_.SendLine("E");
  return true;
}

// Fills cycle_ with one round of groups: four with the station name, the radio text spread among
// them, then the other network's name and a closing 4A group. Reads runOptions_, so a changed
// option shows only when the cycle is next built.
void TunerSimulator::BuildCycle(const TunerStation& s, int textIndex) {
  cycle_.clear();
  // The part of block B shared by all groups: pty=10 with tp gives 0x400 | 0x140 = 0x540. A pty
  // above 31 would spill into the neighbouring bits.
  const std::uint16_t base = static_cast<std::uint16_t>((s.tp ? 0x400 : 0) | (s.pty << 5));
  std::string ps = s.ps;
  ps.resize(8, ' ');
  std::vector<std::uint16_t> afWords;
  if (!s.af.empty()) {
    // The first word holds 224 plus the count, then the first code; the others follow in pairs,
    // with 205 filling an empty half. Codes 25,30,45 give 0xE319, 0x1E2D; codes 20,35 give 0xE214,
    // 0x23CD.
    afWords.push_back(static_cast<std::uint16_t>((224 + s.af.size()) << 8 | s.af[0]));
    for (std::size_t i = 1; i < s.af.size(); i += 2) {
      afWords.push_back(static_cast<std::uint16_t>(s.af[i] << 8 | (i + 1 < s.af.size() ? s.af[i + 1] : 205)));
    }
  }
  std::vector<std::array<std::uint16_t, 4>> psGroups;
  for (int seg = 0; seg < 4; ++seg) {
    // The AF words take turns over the four segments: with two words, segments 0 and 2 carry the
    // first. 0xE0CD is the same layout with a count of zero.
    const std::uint16_t c = afWords.empty() ? 0xE0CD : afWords[static_cast<std::size_t>(seg) % afWords.size()];
    const auto d = static_cast<std::uint16_t>(static_cast<unsigned char>(ps[2 * seg]) << 8 |
                                              static_cast<unsigned char>(ps[2 * seg + 1]));
    psGroups.push_back({s.pi, static_cast<std::uint16_t>(base | (s.ta ? 0x10 : 0) | seg), c, d});
  }
  // Each group keeps its own segment number, so only the order of sending changes.
  if (runOptions_.misorderedSegments) std::swap(psGroups[1], psGroups[2]);
  std::vector<std::array<std::uint16_t, 4>> rtGroups;
  if (!s.texts.empty()) {
    std::string text = s.texts[static_cast<std::size_t>(textIndex) % s.texts.size()];
    // A text below 64 characters is closed by CR and padded to whole groups of four: "Late night
    // jazz" has 15, so CR makes 16 and it takes four groups. A full 64 needs no CR and takes
    // sixteen.
    if (text.size() < 64) text.push_back('\r');
    while (text.size() % 4) text.push_back(' ');
    // Follows the text index, so consecutive texts differ in the flag and a receiver can tell a
    // new text from a repeat.
    const int flag = textIndex & 1;
    for (std::size_t seg = 0; seg * 4 < text.size() && seg < 16; ++seg) {
      auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[seg * 4 + i]); };
      // Type 2A, the flag in bit 4 and the segment in the low four bits: pty=24, flag 0, segment 1
      // give 0x2301.
      rtGroups.push_back({s.pi, static_cast<std::uint16_t>(0x2000 | base | (flag << 4) | seg),
                          static_cast<std::uint16_t>(at(0) << 8 | at(1)),
                          static_cast<std::uint16_t>(at(2) << 8 | at(3))});
    }
  }
  for (std::size_t i = 0; i < 4; ++i) {
    cycle_.push_back(psGroups[i]);
    // Deals the text groups out in strides of four: with eight of them, name group 0 is followed
    // by text groups 0 and 4, name group 1 by 1 and 5.
    for (std::size_t j = i; j < rtGroups.size(); j += 4) cycle_.push_back(rtGroups[j]);
  }
  if (!s.eonPs.empty()) {
    std::string eon = s.eonPs;
    eon.resize(8, ' ');
    for (int v = 0; v < 4; ++v) {
      // Type 14A with the variant 0 to 3 in the low bits, each bringing two characters in block C.
      // Block D is the same constant in all four.
      cycle_.push_back({s.pi, static_cast<std::uint16_t>(0xE000 | base | v),
                        static_cast<std::uint16_t>(static_cast<unsigned char>(eon[2 * v]) << 8 |
                                                   static_cast<unsigned char>(eon[2 * v + 1])),
                        0xC0DE});
    }
  }
  // Zeros instead of the host's clock, so the same station, text and options give the same bytes.
  cycle_.push_back({s.pi, static_cast<std::uint16_t>(0x4000 | base), 0x0000, 0x0000});
  cyclePos_ = 0;
}

void TunerSimulator::SendGroup(const std::array<std::uint16_t, 4>& g) {
  std::size_t n;
  {
    std::lock_guard lock(mutex_);
    // Counted before the faults, so a lost group counts too. The first group is 1, and a fault set
    // to 5 hits groups 5, 10, 15. The lock is for GroupsSent, which other threads call.
    n = ++groupsSent_;
  }
  std::array<std::uint16_t, 4> blocks = g;
  const auto every = [n](int k) { return k > 0 && n % static_cast<std::size_t>(k) == 0; };
  if (every(runOptions_.flippedBitEvery)) {
    // The start value is fixed, so a repeated run flips the same bits. The flip is made in the
    // copy, and cycle_ stays intact for the next round.
    rng_ = rng_ * 1103515245u + 12345u;
    blocks[3] ^= static_cast<std::uint16_t>(1u << ((rng_ >> 16) % 16));
  }
  const bool lost = every(runOptions_.lostBlockEvery);
  if (runOptions_.groupLines) {
    // Leaves before the stray block below, so a group lost in this mode sends nothing at all.
    if (lost) return;
    char line[32];
    // The first default "POP FM" group reads "R=D3C20540 E319504F".
    std::snprintf(line, sizeof line, "R=%04X%04X %04X%04X", blocks[0], blocks[1], blocks[2], blocks[3]);
    mcu_.SendLine(line);
  } else {
    for (unsigned b = 0; b < 4; ++b) {
      if (lost && b == 2) continue;
      mcu_.SendRdsBlock(b, blocks[b]);
    }
  }
  // The code follows the group number: group 10 gives 5 + 1 = 6.
  if (every(runOptions_.strayBlockEvery)) mcu_.SendRdsBlock(5 + static_cast<unsigned>(n % 3), 0xFFFF);
}

// The worker's loop: each round either runs a waiting job or, once the due time "next" is reached,
// sends one group of the tuned station.
void TunerSimulator::Run() {
  auto next = std::chrono::steady_clock::now();
  for (;;) {
    Job job;
    unsigned generation;
    bool am, on;
    unsigned freq;
    {
      std::unique_lock lock(mutex_);
      const auto interval = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / (options_.groupsPerSecond > 0 ? options_.groupsPerSecond : 1.0)));
      // A job or the stop ends the wait early; a plain tune does not, so its station is picked up
      // at the next due time.
      if (job_ == Job::kNone) wake_.wait_until(lock, next, [&] { return stop_ || job_ != Job::kNone; });
      if (stop_) return;
      // Copied under the lock so that the helpers can read the options without it for the rest of
      // the round.
      runOptions_ = options_;
      if (job_ == Job::kNone && std::chrono::steady_clock::now() < next) continue;
      job = job_;
      generation = generation_;
      am = am_;
      on = on_;
      freq = freq_;
      next += interval;
      // Normally the due time advances by a fixed interval, which keeps the average rate. After a
      // long job it restarts from now, or the missed groups would go out in a burst.
      if (next < std::chrono::steady_clock::now()) next = std::chrono::steady_clock::now() + interval;
    }
    if (job != Job::kNone) {
      // Forgets the station, so that the stream begins a fresh cycle after the job, even on the
      // same frequency.
      streaming_ = nullptr;
      RunJob(job, generation);
      continue;
    }
    const TunerStation* station = on ? StationAt(am, freq) : nullptr;
    if (station == nullptr || station->pi == 0) {
      streaming_ = nullptr;
      continue;
    }
    // Compares list entries, so retuning to the station already streaming carries on in mid-cycle,
    // while another one starts with its first text.
    if (station != streaming_) {
      streaming_ = station;
      textIndex_ = 0;
      cycles_ = 0;
      BuildCycle(*station, textIndex_);
    }
    SendGroup(cycle_[cyclePos_]);
    if (++cyclePos_ == cycle_.size()) {
      // With four cycles a text and two texts, cycles 1 to 4 carry the first and 5 to 8 the
      // second. A single text is never rebuilt, so its flag stays put.
      if (++cycles_ % (runOptions_.cyclesPerText > 0 ? runOptions_.cyclesPerText : 1) == 0 &&
          station->texts.size() > 1) {
        BuildCycle(*station, ++textIndex_);
      }
      cyclePos_ = 0;
    }
  }
}

}  // namespace vemo::mcusim
