// Finding a caller in a 5,000-contact book through the index, beside the walk over every number;
// grouping 500 calls by caller.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "call_groups.h"

namespace {

// "+49 " and ten random digits: without '+' and the space 12 characters remain, so the number
// always counts as a long one and is matched on its last 7 digits.
std::wstring RandomNumber(std::mt19937& random) {
  std::wstring number = L"+49 ";
  for (int i = 0; i < 10; ++i) number.push_back(static_cast<wchar_t>(L'0' + random() % 10));
  return number;
}

// Every contact gets one to three numbers, so `numbers[0]` below is safe to read without a check.
std::vector<CONTACT_RECORD> Book(std::mt19937& random) {
  std::vector<CONTACT_RECORD> book;
  for (int c = 0; c < 5000; ++c) {
    CONTACT_RECORD record;
    record.name = L"Contact " + std::to_wstring(c);
    const int numbers = 1 + static_cast<int>(random() % 3);
    for (int n = 0; n < numbers; ++n) record.numbers.push_back({CONTACT_CELL, RandomNumber(random)});
    book.push_back(std::move(record));
  }
  return book;
}

// Callers: half in the book (its last contacts, the walk's worst case), half unknown.
std::vector<std::wstring> Callers(const std::vector<CONTACT_RECORD>& book, std::mt19937& random) {
  std::vector<std::wstring> callers;
  for (int i = 0; i < 64; ++i) {
    // Even `i` counts back from the end of the book, 4999 for 0 down to 4937 for 62; odd `i` makes
    // a fresh number.
    callers.push_back(i % 2 ? RandomNumber(random) : book[book.size() - 1 - i].numbers[0].number);
  }
  return callers;
}

// Seeded like the walk below, so that both time the same book and the same callers. Building the
// index stays outside the timed loop.
void BM_CallerByIndex(benchmark::State& state) {
  std::mt19937 random(1);
  const auto book = Book(random);
  const auto callers = Callers(book, random);
  CCallerIndex index;
  index.Build(book);
  std::size_t i = 0;
  std::wstring name;
  for (auto _ : state) benchmark::DoNotOptimize(index.Find(callers[i++ % callers.size()], name));
}
BENCHMARK(BM_CallerByIndex);

void BM_CallerByWalk(benchmark::State& state) {
  std::mt19937 random(1);
  const auto book = Book(random);
  const auto callers = Callers(book, random);
  std::size_t i = 0;
  std::wstring name;
  for (auto _ : state) benchmark::DoNotOptimize(FindContactLinear(book, callers[i++ % callers.size()], name));
}
BENCHMARK(BM_CallerByWalk);

void BM_IndexBuild(benchmark::State& state) {
  std::mt19937 random(1);
  const auto book = Book(random);
  for (auto _ : state) {
    // A new index each round, so that no round fills a map which already has its buckets; its
    // destruction is timed too.
    CCallerIndex index;
    index.Build(book);
    benchmark::DoNotOptimize(index.Empty());
  }
}
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond);

void BM_GroupCalls500(benchmark::State& state) {
  std::mt19937 random(2);
  const auto book = Book(random);
  CCallerIndex index;
  index.Build(book);
  std::vector<CALL_RECORD> calls;
  for (int i = 0; i < 500; ++i) {
    // Every third call, 167 of the 500, comes from a fresh random number. Find hands such a number
    // back as the name, so unknown callers mostly form groups of their own, and the group list
    // grows long.
    calls.push_back({i % 3 ? book[random() % book.size()].numbers[0].number : RandomNumber(random), L"", 1});
  }
  for (auto _ : state) {
    const auto groups = GroupCalls(calls, [&](const std::wstring& number) {
      std::wstring name;
      index.Find(number, name);
      return name;
    });
    benchmark::DoNotOptimize(groups.size());
  }
}
BENCHMARK(BM_GroupCalls500)->Unit(benchmark::kMicrosecond);

}  // namespace
