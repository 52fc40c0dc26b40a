// Speed of the attributes' statistics, the trend chart and the stats command.
//   ./build-release/bin/statistics_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "twostar/cli/cli.h"
#include "twostar/statistics.h"

namespace {

using namespace twostar;

// `lines` draws "期号 d d d", oldest first.
std::string historyText(int lines) {
  std::string text;
  unsigned x = 2020;
  for (int i = 0; i < lines; ++i) {
    text += std::to_string(2000000 + i);
    for (int k = 0; k < 3; ++k) {
      x = x * 1103515245u + 12345u;
      text += ' ';
      text += static_cast<char>('0' + (x >> 16) % 10);
    }
    text += '\n';
  }
  return text;
}

// Every attribute over the whole history, counts over the last 100 draws.
void BM_AllAttributeStatistics(benchmark::State& state) {
  const std::vector<Draw> draws = parseHistory(historyText(static_cast<int>(state.range(0)))).draws;
  for (auto _ : state) {
    HistoryStatistics s = historyStatistics(draws, 100);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_AllAttributeStatistics)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Switching the chart's attribute: a new chart, its statistics lines and
// the newest 200 rows of a long history.
void BM_TrendChartSwitch(benchmark::State& state) {
  const std::vector<Draw> draws = parseHistory(historyText(static_cast<int>(state.range(0)))).draws;
  int k = 0;
  for (auto _ : state) {
    const Attribute a = kAllAttributes[static_cast<std::size_t>(k++) % kAllAttributes.size()];
    TrendChart chart(draws, a);
    std::vector<TrendRow> rows = chart.rows(chart.rowCount() - 200, 200);
    AttributeStats s = attributeStatistics(draws, a, 200);
    benchmark::DoNotOptimize(rows);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_TrendChartSwitch)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Scrolling: one screen of 40 rows anywhere in a chart already shown.
void BM_TrendChartScroll(benchmark::State& state) {
  const std::vector<Draw> draws = parseHistory(historyText(static_cast<int>(state.range(0)))).draws;
  TrendChart chart(draws, Attribute::Number);
  chart.rows(chart.rowCount() - 1, 1);
  unsigned x = 7;
  for (auto _ : state) {
    x = x * 1103515245u + 12345u;
    std::vector<TrendRow> rows = chart.rows(static_cast<int>((x >> 8) % static_cast<unsigned>(chart.rowCount())), 40);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(BM_TrendChartScroll)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// The whole command on a file: reading, parsing, the statistics and the output.
void BM_StatsCommand(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "twostar_stats_bench.txt";
  std::ofstream(file, std::ios::binary) << historyText(static_cast<int>(state.range(0)));
  const std::string json = state.range(1) ? "--json" : "--last";
  const std::string jsonArg = state.range(1) ? "--json" : "all";
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = cli::run({"stats", json, jsonArg, file.string()}, in, out, err);
    if (status != 0) state.SkipWithError("stats failed");
    benchmark::DoNotOptimize(out);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_StatsCommand)->Args({100'000, 0})->Args({100'000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
