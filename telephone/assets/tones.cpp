/*
 * Builds each sound by adding faded sine tones into a buffer of doubles and turning the sum into
 * 16-bit samples once, at the end. A sound starts from an empty buffer, AddTone lengthens it as
 * needed and adds to what is there, and ToSamples pads it with silence to its full length. Tones
 * that sound together add up, so their levels must total at most 1 or the peaks are cut flat; the
 * loudest total here is 0.75, in Tips3.
 */
#include "tones.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace vemo::telephone::assets {
namespace {

constexpr double kRate = kToneRate;

// Rounds down, so 0.150 s is 3307 frames, not 3308. Seconds must not be negative.
std::size_t Frames(double seconds) { return static_cast<std::size_t>(seconds * kRate); }

// Adds a sum of sines, each at amplitude `level`, from `start` for `seconds`, with 5 ms ramps at
// both ends so that no tone starts or stops with a click.
void AddTone(std::vector<double>& mix, double start, double seconds, std::initializer_list<double> frequencies,
             double level, double decay = 0.0) {
  const std::size_t first = Frames(start);
  const std::size_t count = Frames(seconds);
  // The buffer only grows, so tones may be added in any order and may overlap.
  if (mix.size() < first + count) mix.resize(first + count, 0.0);
  const double ramp = 0.005 * kRate;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The smaller ramp wins: the gain is 0 at the first frame, 1 from frame 111 on, and back to
    // about 0.009 at the last. A tone shorter than 10 ms never reaches its full level.
    const double edge = std::min({1.0, static_cast<double>(i) / ramp, static_cast<double>(count - i) / ramp});
    // The decay is a rate per second: with 4.0 a tone has fallen to exp(-3.6), about 3 %, after
    // 0.9 s. Zero keeps it steady.
    const double envelope = edge * std::exp(-decay * t);
    double value = 0.0;
    // Time counts from the tone's own start, so each sine begins at phase zero wherever the tone
    // is placed.
    for (const double f : frequencies) value += std::sin(2.0 * std::numbers::pi * f * t);
    mix[first + i] += level * envelope * value;
  }
}

std::vector<std::int16_t> ToSamples(std::vector<double> mix, double length) {
  // The length is a minimum: a longer mix is kept whole, not cut.
  mix.resize(std::max(mix.size(), Frames(length)), 0.0);
  std::vector<std::int16_t> samples;
  samples.reserve(mix.size());
  for (const double value : mix) {
    // Clamping comes before the conversion because a sum above 1 would not fit 16 bits and could
    // wrap to the opposite sign, a loud crack.
    samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0)));
  }
  return samples;
}

// A struck bell: a note with two overtones dying away.
void AddBell(std::vector<double>& mix, double start, double frequency, double seconds, double level) {
  // The higher partials start weaker and fade faster. Together they peak at no more than 1.5 times
  // the level. The top one must stay below half the sample rate, 11025 Hz, which limits the base
  // note to about 2040 Hz.
  AddTone(mix, start, seconds, {frequency}, level, 4.0);
  AddTone(mix, start, seconds, {frequency * 2.76}, level * 0.35, 7.0);
  AddTone(mix, start, seconds, {frequency * 5.4}, level * 0.15, 11.0);
}

}  // namespace

std::vector<Sound> DtmfTones() {
  struct Key {
    const char* name;
    double row;
    double column;
  };
  constexpr Key kKeys[] = {
      {"DTMF_1", 697, 1209}, {"DTMF_2", 697, 1336},    {"DTMF_3", 697, 1477}, {"DTMF_4", 770, 1209},
      {"DTMF_5", 770, 1336}, {"DTMF_6", 770, 1477},    {"DTMF_7", 852, 1209}, {"DTMF_8", 852, 1336},
      {"DTMF_9", 852, 1477}, {"DTMF_Star", 941, 1209}, {"DTMF_0", 941, 1336}, {"DTMF_Sharp", 941, 1477},
  };
  std::vector<Sound> tones;
  for (const Key& key : kKeys) {
    std::vector<double> mix;
    // Both frequencies get the same level, so the sum peaks at no more than 0.7 and is not
    // clipped.
    AddTone(mix, 0.0, 0.150, {key.row, key.column}, 0.35);
    tones.push_back({key.name, ToSamples(std::move(mix), 0.150)});
  }
  return tones;
}

Sound KeyClick() {
  std::vector<double> mix;
  // The steep decay leaves about 1 % of the level after 30 ms, which makes this a tick rather than
  // a note.
  AddTone(mix, 0.0, 0.030, {2200.0, 3300.0}, 0.3, 150.0);
  return {"latched", ToSamples(std::move(mix), 0.030)};
}

std::vector<Sound> RingTones() {
  std::vector<Sound> rings;
  {  // Ring1: the classic double burst, 440 and 480 Hz together, warbling at 20 Hz.
    std::vector<double> mix;
    for (const double start : {0.0, 0.6}) {
      // 25 ms on and 25 ms off makes the 20 Hz warble. A burst lasts 0.375 s, so the second ends
      // at 0.975 s and the rest of the 3 s is the pause.
      for (int pulse = 0; pulse < 8; ++pulse) AddTone(mix, start + pulse * 0.05, 0.025, {440.0, 480.0}, 0.3);
    }
    rings.push_back({"Ring1", ToSamples(std::move(mix), 3.0)});
  }
  {  // Ring2: a trill between two high notes for a second and a half, twice.
    std::vector<double> mix;
    for (const double start : {0.0, 2.0}) {
      // Each step leaves a 5 ms gap, and even steps take the lower note. The second trill ends at
      // 3.495 s, leaving half a second of silence.
      for (int step = 0; step < 20; ++step) AddTone(mix, start + step * 0.075, 0.07, {step % 2 ? 1200.0 : 1000.0}, 0.4);
    }
    rings.push_back({"Ring2", ToSamples(std::move(mix), 4.0)});
  }
  {  // Ring3: a rising arpeggio, played twice.
    std::vector<double> mix;
    constexpr double kNotes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int round = 0; round < 2; ++round) {
      for (int n = 0; n < 4; ++n) AddTone(mix, round * 0.8 + n * 0.15, 0.14, {kNotes[n]}, 0.45, 3.0);
    }
    rings.push_back({"Ring3", ToSamples(std::move(mix), 3.0)});
  }
  {  // Ring4: a bell struck once a second.
    std::vector<double> mix;
    // The last strike starts at 3 s and ends at 3.9 s, so 1.1 s of silence precedes a repeat.
    for (int strike = 0; strike < 4; ++strike) AddBell(mix, strike * 1.0, 880.0, 0.9, 0.45);
    rings.push_back({"Ring4", ToSamples(std::move(mix), 5.0)});
  }
  return rings;
}

std::vector<Sound> MessageTones() {
  std::vector<Sound> tips;
  {
    std::vector<double> mix;
    // The first note ends at 0.18 s, before the second starts at 0.2 s, so their levels do not add
    // up.
    AddTone(mix, 0.0, 0.18, {1046.5}, 0.45, 4.0);
    AddTone(mix, 0.2, 0.5, {1568.0}, 0.45, 4.0);
    tips.push_back({"Tips1", ToSamples(std::move(mix), 1.0)});
  }
  {
    std::vector<double> mix;
    AddTone(mix, 0.0, 0.15, {783.99}, 0.45, 4.0);
    AddTone(mix, 0.17, 0.15, {987.77}, 0.45, 4.0);
    AddTone(mix, 0.34, 0.45, {1174.66}, 0.45, 4.0);
    tips.push_back({"Tips2", ToSamples(std::move(mix), 1.0)});
  }
  {
    std::vector<double> mix;
    AddBell(mix, 0.0, 1318.5, 0.95, 0.5);
    tips.push_back({"Tips3", ToSamples(std::move(mix), 1.0)});
  }
  return tips;
}

}  // namespace vemo::telephone::assets
