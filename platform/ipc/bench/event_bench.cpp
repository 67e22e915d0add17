#include <ipc/sync.h>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

// Set and take on one thread: the cost of the calls themselves.
void BM_SetAndWait(benchmark::State& state) {
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  for (auto _ : state) {
    SetEvent(event);
    benchmark::DoNotOptimize(WaitForSingleObject(event, 0));
  }
  CloseHandle(event);
}
BENCHMARK(BM_SetAndWait);

// A round trip between two threads through two events: the wake-up latency.
void BM_PingPong(benchmark::State& state) {
  HANDLE ping = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE pong = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread partner([&] {
    const HANDLE handles[] = {stop, ping};
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) SetEvent(pong);
  });
  for (auto _ : state) {
    SetEvent(ping);
    WaitForSingleObject(pong, INFINITE);
  }
  SetEvent(stop);
  partner.join();
  for (HANDLE h : {ping, pong, stop}) CloseHandle(h);
}
BENCHMARK(BM_PingPong)->UseRealTime();

}  // namespace
