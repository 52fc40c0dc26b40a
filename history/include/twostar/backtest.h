#pragma once
// Back-test: how a set of conditions would have done on past draws. Each
// tested draw is judged by a run given the draws before it only (its 上期 and
// 遗漏 come from them); the rows that do not read the last draw are evaluated
// once, the others draw by draw.

#include <bitset>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "twostar/analysis.h"
#include "twostar/conditions.h"
#include "twostar/history.h"
#include "twostar/types.h"

namespace twostar {

struct BacktestDraw {
  std::string issue;
  std::string digits;
  int number = 0;
  bool kept = false;
  std::optional<int> removedBy;  // the first counted level the number failed (see levelName)
  std::optional<int> survivors;  // that draw's result count; nothing when no level counts
};

struct RowRemovals {
  RowRef row;
  int removed = 0;  // draws of the test this row would have removed on its own
};

struct Backtest {
  // No level counts, neither now nor for any tested draw: no number survives,
  // as a run shows "0条件参与缩水".
  bool nothingTakesPart = false;
  // The run now, given the whole history: what the conditions keep for the next draw.
  std::bitset<kCandidateCount> survivors;
  int survivorCount = 0;
  int drawCount = 0;
  int keptCount = 0;
  double keptRate = 0.0;             // keptCount / drawCount; 0 without draws
  // Draws a random choice of each draw's result count would have kept: the
  // sum of survivors / 100 over the tested draws. survivorTotal is that sum.
  double expectedKept = 0.0;
  int survivorTotal = 0;
  std::vector<BacktestDraw> draws;   // the tested draws, oldest first
  // Every row taking part now or in a tested draw, most removals first, ties in row order.
  std::vector<RowRemovals> rows;
};

// Tests `conditions` on the last `lastN` draws of `history` (all when nothing
// or more than there are).
Backtest backtest(const Conditions& conditions, std::span<const Draw> history, std::optional<int> lastN = std::nullopt);

// Window texts (UTF-8), shared by every window.
// A share as a percentage with one decimal ("83.3%"); "-" when `whole` is 0.
std::string percentText(int part, int whole);
// expectedKept with one decimal, rounded half up: "7.3".
std::string expectedKeptText(const Backtest& backtest);
// The verdict of one tested draw: "保留", "淘汰：后二胆 严格级", or "淘汰：无条件参与".
std::string drawVerdictText(const BacktestDraw& draw);
// One line about the test of `what` ("当前面板", "方案「早盘」"):
// "当前面板回测100期：保留83期（随机期望 20.5 期），淘汰17期，保留率83.0%；本组条件保留25注。",
// or why nothing was tested.
std::string backtestSummary(const Backtest& backtest, std::string_view what, bool haveHistory);

// The choices of draws to test, in the order of the windows' lists: the last
// 30, 50 or 100 draws, all of them, or the last N typed in a box.
inline constexpr std::string_view kRangeChoices[] = {"最近30期", "最近50期", "最近100期", "全部", "最近N期"};
inline constexpr int kTypedRangeChoice = 4;
// The choice that tests `lastN` draws (all: nothing).
int rangeChoiceOf(std::optional<int> lastN);
// The draws a choice tests, with `typedN` for 最近N期; nothing for all (or an unknown choice).
std::optional<int> lastDrawsOf(int choice, int typedN);

// Whether `row` is marked as one of the rows that removed the most draws
// (none is when no row removed any).
bool removesMost(const Backtest& backtest, const RowRemovals& row);

// The number of rows that take part in a run of `conditions`.
int rowsTakingPart(const Conditions& conditions);

}  // namespace twostar
