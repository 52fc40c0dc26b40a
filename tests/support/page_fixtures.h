#pragma once
// What the page tests of both toolkits (and the history's) start from: a
// sample panel, the panel as its boxes show it, the engine's own run of a
// panel, and random draw histories. Header only: the including test links the
// history library.

#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "twostar/conditions.h"
#include "twostar/filter.h"
#include "twostar/history.h"
#include "twostar/panel/panel.h"
#include "twostar/plain_inputs.h"
#include "twostar/rows.h"

namespace twostar::test {

// A panel whose rows take part in three levels.
inline Conditions samplePanel() {
  Conditions c;
  c.danGroup.rows[0].danText = "5 6";
  c.danGroup.rows[0].countBoxes = {false, true, true};
  c.danSumSpanProduct.rows[0] = {"0134", {false, true, true, true, true}, KeepMode::Kill, true};
  c.danSumSpanProduct.range = {0, 1};
  c.shape.sum.text = "0 18";
  c.shape.oddEven = {{true, false, false, false}, KeepMode::Kill, false};
  return c;
}

// The panel's boxes show full-width digits as ASCII ones.
inline Conditions shownAs(Conditions c) {
  for (RowRef r : kAllRows) {
    if (std::string* text = rowView(c, r).text) *text = panel::asciiDigits(*text);
  }
  return c;
}

// The engine's run of `c` alone (no last draw), to compare a page with.
inline FilterResult engineRun(const Conditions& c) {
  EngineData engine;
  PlainInputs inputs(c);
  return runFilter(engine, inputs);
}

// The engine's run of `c` alone, the numbers it keeps, and whether any
// condition took part.
struct EngineSurvivors {
  FilterResult shown;
  std::set<int> survivors;
  bool tookPart = false;
};
inline EngineSurvivors engineSurvivors(const Conditions& c) {
  EngineSurvivors run;
  run.shown = engineRun(c);
  run.tookPart = run.shown.countCaption != "0条件参与缩水";
  std::istringstream numbers(run.shown.numbersText);
  for (int n; numbers >> n;) run.survivors.insert(n);
  return run;
}

// `count` draws with 期号 2026001 on and random digits.
inline std::vector<Draw> randomHistory(std::mt19937& rng, int count) {
  std::vector<Draw> draws;
  for (int i = 0; i < count; ++i) {
    std::string digits;
    for (int k = 0; k < 3; ++k) digits += static_cast<char>('0' + rng() % 10);
    draws.push_back(*makeDraw(std::to_string(2026001 + i), digits));
  }
  return draws;
}

}  // namespace twostar::test
