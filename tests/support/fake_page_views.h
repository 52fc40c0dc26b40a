/*
 * Test doubles for the analysis page's two views: each records what a presenter pushes into public
 * fields and hands back whatever a test stored there when the presenter asks. FakeSetsView keeps
 * the set list, the selection and the status line. FakeAnalysisView keeps the report, verdict and
 * base texts, and counts how many reports were shown.
 */
#pragma once
// Views of the page "方案与分析" without windows: they keep what the
// presenters show and give what a test puts in. Header only; links pagecore.

#include <string>
#include <vector>

#include "twostar/pages/analysis_presenter.h"

namespace twostar::test {

class FakeSetsView : public pages::SetsView {
 public:
  std::vector<pages::SetRow> rows;
  std::string selected;
  std::string status;
  bool statusFailed = false;

  // The selection survives only if `select` names one of the shown rows; otherwise it ends empty,
  // so selecting the name of a set that is no longer listed leaves `selected` as "".
  void showSets(const std::vector<pages::SetRow>& shown, const std::string& select) override {
    rows = shown;
    selected.clear();
    for (const auto& r : rows) {
      if (r.name == select) selected = select;
    }
  }
  std::string selectedSet() override { return selected; }
  void showStatus(const std::string& text, bool failed) override {
    status = text;
    statusFailed = failed;
  }
};

class FakeAnalysisView : public pages::AnalysisView {
 public:
  ConditionReport report;
  std::string levels, finalLine;
  std::string typed, verdict;
  std::string base, baseLine, intersection;
  bool lines = false;
  // Raised by each showReport call, so a test can tell whether a refresh reached the view.
  int reportsShown = 0;

  void showReport(const ConditionReport& shown, const std::string& levelLines) override {
    report = shown;
    levels = levelLines;
    finalLine = shown.finalLine;
    ++reportsShown;
  }
  std::string typedNumber() override { return typed; }
  void setTypedNumber(const std::string& text) override { typed = text; }
  void showVerdict(const std::string& text) override { verdict = text; }
  std::string baseText() override { return base; }
  void setBaseText(const std::string& text) override { base = text; }
  void showBase(const std::string& line, const std::string& both) override {
    baseLine = line;
    intersection = both;
  }
  bool oneNumberALine() override { return lines; }
};

}  // namespace twostar::test
