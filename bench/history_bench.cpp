// Draw history speed: reading histories and back-testing a full panel.
//   ./build-release/bin/history_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "twostar/backtest.h"
#include "twostar/combination.h"
#include "twostar/history.h"
#include "twostar/rows.h"
#include "typical_panel.h"

namespace {

using namespace twostar;

// `lines` draws in the quoted CSV form with a date, newest first, after a header.
std::string historyText(int lines) {
  std::string text = "期号,开奖日期,开奖号码\n";
  unsigned x = 12345;
  for (int i = lines; i > 0; --i) {
    text += std::to_string(1000000 + i) + ",2026-01-01,\"";
    for (int k = 0; k < 5; ++k) {
      x = x * 1103515245u + 12345u;
      text += static_cast<char>('0' + (x >> 16) % 10);
      text += k < 4 ? "," : "\"\n";
    }
  }
  return text;
}

void BM_ParseHistory(benchmark::State& state) {
  const std::string text = historyText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    HistoryParse p = parseHistory(text);
    benchmark::DoNotOptimize(p);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseHistory)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The largest text of the shortest lines (over eleven million draws), as the
// command line's back-test reads it: offsets and numbers only. Goal: well
// under the 12.8 s and 1.7 GB that holding every draw took.
void BM_IndexShortLines(benchmark::State& state) {
  std::string text;
  text.reserve(kMaxHistoryBytes);
  while (text.size() + 3 <= kMaxHistoryBytes) text += "12\n";
  for (auto _ : state) {
    HistoryIndex index = indexHistory(text);
    benchmark::DoNotOptimize(index);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IndexShortLines)->Unit(benchmark::kMillisecond);

// The whole back-test of the 19-row panel: the analysis and the look-ups.
void BM_BacktestFullPanel(benchmark::State& state) {
  const std::vector<Draw> draws = parseHistory(historyText(static_cast<int>(state.range(0)))).draws;
  const Conditions panel = typicalPanel();
  for (auto _ : state) {
    Backtest b = backtest(panel, draws);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_BacktestFullPanel)->Arg(10'000)->Unit(benchmark::kMillisecond);

// 50 full panels, each a variation of the typical one, as a combination.
Combination fiftySets() {
  Combination c;
  for (int i = 0; i < 50; ++i) {
    Conditions set = typicalPanel();
    set.danGroup.rows[0].danText = std::to_string(i % 10);
    set.shape.twoDigit.text += " " + std::to_string(i);
    set.shape.range.maxMisses = i % 3;
    c.sets.push_back(std::move(set));
  }
  c.range = {0, 5};
  return c;
}

// The back-test of a combination of 50 sets: the sets run once, then the look-ups.
void BM_BacktestCombination50Sets(benchmark::State& state) {
  const std::vector<Draw> draws = parseHistory(historyText(static_cast<int>(state.range(0)))).draws;
  const Combination combination = fiftySets();
  for (auto _ : state) {
    CombinationBacktest b = backtestCombination(combination, draws);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_BacktestCombination50Sets)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Every row of all five groups takes part, the rows that read the last draw
// evaluated draw by draw. Target: 20 ms or less for 10,000 draws (Release).
void BM_BacktestAllFiveGroups(benchmark::State& state) {
  const std::vector<Draw> draws = parseHistory(historyText(static_cast<int>(state.range(0)))).draws;
  const Conditions panel = typicalPanelWithExtra();
  if (backtest(panel, draws).rows.size() != kAllRows.size()) {
    state.SkipWithError("not every row takes part");
    return;
  }
  for (auto _ : state) {
    Backtest b = backtest(panel, draws);
    benchmark::DoNotOptimize(b);
  }
}
BENCHMARK(BM_BacktestAllFiveGroups)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_NumberStats(benchmark::State& state) {
  const std::vector<Draw> draws = parseHistory(historyText(static_cast<int>(state.range(0)))).draws;
  for (auto _ : state) {
    NumberStats s = numberStats(draws, 100);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_NumberStats)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
