// The user's files: listing a folder of many large condition sets, saving one
// more, and reading a large history of short lines.
//   ./build-release/bin/storage_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// Goals with 2,000 sets of 120 KB: the listing at the window's start within
// 1.5 s; a later listing, and a save with the listing after it, within 100 ms.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "twostar/condition_file.h"
#include "twostar/storage.h"
#include "typical_panel.h"

namespace {

using namespace twostar;
namespace fs = std::filesystem;

constexpr int kSets = 2000;

// A full panel whose 两码 box holds about 120 KB of pairs.
Conditions largeSet() {
  Conditions c = typicalPanel();
  std::string pairs;
  while (pairs.size() < 120'000) pairs += "12 73 05 44 ";
  c.shape.twoDigit.text = pairs;
  return c;
}

// A folder of kSets sets, made once per run of the program.
const fs::path& setsFolder() {
  static const fs::path folder = [] {
    fs::path f = fs::temp_directory_path() / "twostar-storage-bench";
    fs::remove_all(f);
    fs::create_directories(f);
    ConditionSetStore store(f);
    const Conditions c = largeSet();
    for (int i = 0; i < kSets; ++i) {
      if (!store.save("方案" + std::to_string(i), c).ok()) std::abort();
    }
    return f;
  }();
  return folder;
}

// The very first listing of the folder: every file is read.
void BM_ListSetsFirstTime(benchmark::State& state) {
  const fs::path& folder = setsFolder();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(folder / ".twostar-sets-index");
    state.ResumeTiming();
    ConditionSetStore store(folder);
    auto list = store.list();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ListSetsFirstTime)->Unit(benchmark::kMillisecond)->Iterations(2);

// What the window does at start: a new store lists the folder listed before.
void BM_ListSetsAtStart(benchmark::State& state) {
  const fs::path& folder = setsFolder();
  (void)ConditionSetStore(folder).list();
  for (auto _ : state) {
    ConditionSetStore store(folder);
    auto list = store.list();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ListSetsAtStart)->Unit(benchmark::kMillisecond);

// A later listing, as on a switch of page.
void BM_ListSetsAgain(benchmark::State& state) {
  ConditionSetStore store(setsFolder());
  (void)store.list();
  for (auto _ : state) {
    auto list = store.list();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_ListSetsAgain)->Unit(benchmark::kMillisecond);

// A save of a large set over its old self, and the listing that shows it.
void BM_SaveSetAndList(benchmark::State& state) {
  ConditionSetStore store(setsFolder());
  (void)store.list();
  const Conditions c = largeSet();
  for (auto _ : state) {
    if (!store.save("方案0", c, true).ok()) state.SkipWithError("save failed");
    auto list = store.list();
    benchmark::DoNotOptimize(list);
  }
}
BENCHMARK(BM_SaveSetAndList)->Unit(benchmark::kMillisecond);

}  // namespace
