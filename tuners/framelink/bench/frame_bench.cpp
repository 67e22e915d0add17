// (a) Parsing what the receiver sends on its own (status, texts, reports, 10% noise) into an owner that
//     decodes the texts, beside a literal parser: a byte-at-a-time search, a copy of every frame and a
//     cleared 1024-character buffer for every text.
// (b) A status exchange through a pseudo-terminal with the simulated receiver.
#include <benchmark/benchmark.h>

#include <framelink/serial_link.h>
#include <satsim/frame_codec.h>
#include <satsim/sat_simulator.h>
#include <util/charset.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

using vemo::framelink::CSerialLink;
using vemo::satsim::Bytes;

Bytes MixedStream(std::size_t target) {
  std::mt19937 random(7);
  const std::string texts[] = {"Coffee House", "Morning Kettle", "J\xC3\xA9r\xC3\xB4me & the Band",
                               "A somewhat longer song title here"};
  Bytes stream;
  std::size_t noise = 0;
  while (stream.size() < target) {
    Bytes frame;
    switch (random() % 6) {
      case 0: frame = vemo::satsim::MakeFrame(0x1E, Bytes{1, 0, 0, 32, 0, 0, 0, 0, 0}); break;
      case 1: frame = vemo::satsim::MakeFrame(0x40, Bytes{1, 3}); break;
      default: {
        const std::uint8_t code = static_cast<std::uint8_t>(0x21 + random() % 4);
        Bytes data = code == 0x21 ? Bytes{1, 32} : Bytes{1, 32, 0};
        const auto& t = texts[random() % 4];
        data.insert(data.end(), t.begin(), t.end());
        frame = vemo::satsim::MakeFrame(code, data);
      }
    }
    stream.insert(stream.end(), frame.begin(), frame.end());
    // Noise until it makes up a tenth of the stream (no FF in it, which would start a false frame).
    while (noise * 10 < stream.size()) {
      stream.push_back(static_cast<std::uint8_t>(random() % 0xFF));
      ++noise;
    }
  }
  return stream;
}

struct Totals {
  std::size_t frames = 0;
  std::size_t characters = 0;
};

void TakeFrame(const std::uint8_t* payload, Totals& totals) {
  ++totals.frames;
  const int length = payload[0];
  const int header = payload[1] == 0x21 ? 3 : 4;
  if (payload[1] >= 0x21 && payload[1] <= 0x24 && length > header) {
    wchar_t text[256];
    CCharsetUtil::DecodeFromUTF8(payload + header + 1, length - header, text);
    totals.characters += std::wcslen(text);
  }
}

// Records each frame's code and length, as a model that takes its fields from the frame does.
class RecordingOwner : public vemo::framelink::IFrameOwner {
 public:
  RecordingOwner() { records.reserve(1 << 16); }
  void OnFrame(std::span<const std::uint8_t> payload) override { records.push_back({payload[1], payload[0]}); }
  std::vector<std::pair<std::uint8_t, std::uint8_t>> records;
};

// Decodes every text as the satellite tuner does.
class DecodingOwner : public vemo::framelink::IFrameOwner {
 public:
  void OnFrame(std::span<const std::uint8_t> payload) override { TakeFrame(payload.data(), totals); }
  Totals totals;
};

// The parser as first written: byte by byte, a copy per frame, a cleared buffer per text.
Totals LiteralParse(const std::uint8_t* bytes, std::size_t count) {
  Totals totals;
  std::size_t i = 0;
  while (i + 3 < count) {
    if (!(bytes[i] == 0xFF && bytes[i + 1] == 0x55)) {
      ++i;
      continue;
    }
    const std::size_t length = bytes[i + 2];
    if (i + length + 4 > count) break;
    std::vector<std::uint8_t> frame(bytes + i, bytes + i + length + 4);
    unsigned sum = 0;
    for (std::size_t k = 2; k < length + 3; ++k) sum += frame[k];
    if (static_cast<std::uint8_t>(sum) != frame[length + 3]) break;
    ++totals.frames;
    const int header = frame[3] == 0x21 ? 3 : 4;
    if (frame[3] >= 0x21 && frame[3] <= 0x24 && static_cast<int>(length) > header) {
      wchar_t text[1024];
      std::memset(text, 0, sizeof text);
      CCharsetUtil::DecodeFromUTF8(frame.data() + 3 + header, static_cast<int>(length) - header, text);
      totals.characters += std::wcslen(text);
    }
    i += length + 4;
  }
  return totals;
}

const Bytes& Stream() {
  static const Bytes stream = MixedStream(1 << 20);
  return stream;
}

void BM_ParseFrames(benchmark::State& state) {
  const Bytes& stream = Stream();
  CSerialLink link;
  RecordingOwner owner;
  link.SetOwner(&owner);
  for (auto _ : state) {
    owner.records.clear();
    benchmark::DoNotOptimize(link.ParseFrames(stream.data(), stream.size()));
  }
  link.SetOwner(nullptr);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
  state.counters["frames"] = static_cast<double>(owner.records.size());
}
BENCHMARK(BM_ParseFrames)->Unit(benchmark::kMillisecond);

// The same with every text decoded, for comparison with the literal parser's own decoding.
void BM_ParseFramesDecoding(benchmark::State& state) {
  const Bytes& stream = Stream();
  CSerialLink link;
  DecodingOwner owner;
  link.SetOwner(&owner);
  for (auto _ : state) {
    owner.totals = {};
    benchmark::DoNotOptimize(link.ParseFrames(stream.data(), stream.size()));
    benchmark::DoNotOptimize(owner.totals);
  }
  link.SetOwner(nullptr);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_ParseFramesDecoding)->Unit(benchmark::kMillisecond);

void BM_LiteralParse(benchmark::State& state) {
  const Bytes& stream = Stream();
  Totals totals;
  for (auto _ : state) {
    totals = LiteralParse(stream.data(), stream.size());
    benchmark::DoNotOptimize(totals);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
  state.counters["frames"] = static_cast<double>(totals.frames);
}
BENCHMARK(BM_LiteralParse)->Unit(benchmark::kMillisecond);

void BM_StatusExchangeOnPty(benchmark::State& state) {
  vemo::satsim::SatSimulator sim;
  CSerialLink link;
  if (!sim.IsReady() || link.Open(sim.DevicePath()) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  const Bytes request{2, 0x1E, 1};
  vemo::framelink::FrameBuffer reply{};
  std::vector<double> micros;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (link.Transact(request, reply, 4000) != 1 || reply[1] != 0x1E) {
      state.SkipWithError("no status reply");
      break;
    }
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  link.Close();
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p95_us"] = micros[micros.size() * 95 / 100];
}
BENCHMARK(BM_StatusExchangeOnPty)->Iterations(500)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
