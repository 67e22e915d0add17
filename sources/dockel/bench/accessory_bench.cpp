// The dock link's speed: a request and its reply through the pseudo-terminal, a notification to the
// posted message, loading a category of 1,000 records unpaced and at 19200 baud (with a request from
// the window thread meanwhile), and splitting a byte stream into frames.
#include <benchmark/benchmark.h>
#include <docksim/dock_simulator.h>

#include "dockel/accessory_link.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vemo::dockel::CAccessoryLink;
using vemo::dockel::FrameRecord;
using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // With an even count this is the upper of the two middle values: index 2 of 4 samples.
  return v[v.size() / 2];
}

vemo::docksim::Catalogue Thousands() {
  vemo::docksim::Catalogue c;
  for (int category = 1; category <= 4; ++category) {
    for (int i = 0; i < 1000; ++i)
      c.categories[category].push_back({"Record " + std::to_string(i), {{"Song", "", "", 1000}}});
  }
  return c;
}

// A linked link with the notifications off, posting into a counter.
struct Linked {
  explicit Linked(vemo::docksim::Catalogue catalogue = vemo::docksim::DefaultCatalogue()) : dock(std::move(catalogue)) {
    dock.SetPlaying(1, 0, 0, false);
    // Stamps the time inside the callback and under the mutex, so a waiting benchmark reads a
    // count and a time that belong together.
    link.SetParts({[this](UINT, WPARAM, LPARAM) {
                     std::lock_guard lock(mutex);
                     ++posted;
                     postedAt = Clock::now();
                     cv.notify_all();
                   },
                   {}});
    link.Open(dock.DevicePath());
    while (!link.IsLinked()) std::this_thread::sleep_for(10ms);
    // Lets the start-up requests pass before notifications go off, so they do not run into the
    // measurements.
    dock.WaitForRequests(0x002F, 1, 10s);
    std::this_thread::sleep_for(100ms);
    link.DisableNotifications();
  }
  // The link must be closed here: members are destroyed in reverse order, so the mutex, counter
  // and condition variable that its callback uses go before the link itself does.
  ~Linked() { link.Close(); }

  vemo::docksim::DockSimulator dock;
  CAccessoryLink link;
  std::mutex mutex;
  std::condition_variable cv;
  int posted = 0;
  Clock::time_point postedAt;
};

void BM_RequestRoundTrip(benchmark::State& state) {
  Linked l;
  const FrameRecord request = vemo::dockel::Group4Request(0x0035);
  std::vector<double> samples;
  for (auto _ : state) {
    FrameRecord reply{};
    const auto start = Clock::now();
    if (!l.link.Transact(request.data(), reply.data(), 4000)) state.SkipWithError("no reply");
    samples.push_back(Micros(Clock::now() - start));
  }
  state.counters["median_us"] = Median(samples);
}
// Real time is measured because the thread mostly waits for the reply, which CPU time would not
// show.
BENCHMARK(BM_RequestRoundTrip)->Iterations(2000)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_NotificationToPost(benchmark::State& state) {
  Linked l;
  std::vector<double> samples;
  for (auto _ : state) {
    std::unique_lock lock(l.mutex);
    // The count is read before the notification goes out, so a post that arrives before the wait
    // begins still satisfies it. The lock is then released, since the callback needs it to count.
    const int before = l.posted;
    const auto start = Clock::now();
    lock.unlock();
    l.dock.SendNotification(4, 1000);
    lock.lock();
    l.cv.wait_for(lock, 1s, [&] { return l.posted > before; });
    // Ends at the callback's own time stamp, which leaves out the time this thread takes to wake
    // up.
    samples.push_back(Micros(l.postedAt - start));
  }
  state.counters["median_us"] = Median(samples);
  state.counters["max_us"] = *std::max_element(samples.begin(), samples.end());
}
BENCHMARK(BM_NotificationToPost)->Iterations(500)->UseRealTime()->Unit(benchmark::kMicrosecond);

// One iteration per category: each load is a first load of 1,000 names.
void BM_LoadThousandRecords(benchmark::State& state) {
  const unsigned baud = static_cast<unsigned>(state.range(0));
  Linked l(Thousands());
  l.dock.SetBaud(baud);
  // Moves on by one per iteration, so no load finds its names already there. The three unpaced
  // iterations use categories 1 to 3 of the four that are filled.
  int category = 1;
  std::vector<double> taps;
  std::size_t wireBytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    l.dock.ClearFrames();
    // A tap meanwhile: the window thread asks for the shuffle mode while the names come in.
    std::thread tap([&] {
      // The wait lets the load get under way first, and is longer when the line is paced.
      std::this_thread::sleep_for(baud > 0 ? 500ms : 20ms);
      const auto start = Clock::now();
      l.link.GetShuffle();
      taps.push_back(Micros(Clock::now() - start) / 1000.0);
    });
    const auto start = Clock::now();
    l.link.LoadCategory(category++);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
    // After the join the tap's exchange is over and its sample can be read without a lock.
    tap.join();
    // The 4 bytes are what a frame adds to its payload: FF 55, the length byte and the checksum.
    for (const auto& f : l.dock.Frames()) wireBytes += f.payload.size() + 4;
  }
  state.counters["records"] = static_cast<double>(l.link.GetCategory(1).count);
  state.counters["load_ms"] = seconds * 1000 / static_cast<double>(state.iterations());
  state.counters["tap_ms"] = *std::max_element(taps.begin(), taps.end());
  if (baud > 0) {
    // A byte takes 10 bits on the line with its start and stop bits, so at 19200 baud 1,920 bytes
    // take 1,000 ms. The ratio below shows how much longer the load takes than its bytes need.
    const double wireMs = static_cast<double>(wireBytes) * 10 * 1000 / baud / static_cast<double>(state.iterations());
    state.counters["wire_ms"] = wireMs;
    state.counters["load_over_wire"] = seconds * 1000 / static_cast<double>(state.iterations()) / wireMs;
  }
}
BENCHMARK(BM_LoadThousandRecords)->Arg(0)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadThousandRecords)->Arg(19200)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SplitFrames(benchmark::State& state) {
  std::vector<std::uint8_t> stream;
  // A fixed seed gives the same stream in every run, so results can be compared.
  std::mt19937 random(7);
  while (stream.size() < (1u << 20)) {
    const auto frame = vemo::docksim::MakeFrame({0x04, 0x00, 0x27, 0x04, 0x00, 0x01, 0x02, 0x03});
    stream.insert(stream.end(), frame.begin(), frame.end());
    // The remainder is 0 to 254, so the filler never holds the FF that begins a frame, and the
    // splitter passes each stretch of it in one search.
    for (int i = 0; i < 200; ++i) stream.push_back(static_cast<std::uint8_t>(random() % 0xFF));  // no FF
  }
  std::size_t frames = 0;
  for (auto _ : state) {
    // Both callbacks return true, so each iteration walks the stream to its end instead of
    // stopping at a frame.
    const std::size_t used = vemo::dockel::SplitFrames(
        stream.data(), stream.size(),
        [&](const std::uint8_t*, std::size_t) {
          ++frames;
          return true;
        },
        [](const std::uint8_t*, std::size_t) { return true; });
    benchmark::DoNotOptimize(used);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
  benchmark::DoNotOptimize(frames);
}
BENCHMARK(BM_SplitFrames);

}  // namespace
