// Draw history speed: reading histories and back-testing a full panel.
//   ./build-release/bin/history_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "twostar/backtest.h"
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
