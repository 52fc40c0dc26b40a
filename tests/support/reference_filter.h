/*
 * Computes the filter result independently of the engine, as an oracle in the same FilterResult
 * shape: every candidate is a two-character text, and every condition is decided by string search.
 * run() visits five condition groups, each twice, once for its strict rows and once for its
 * tolerant rows. Each visit is a level that counts how many of its active rows each candidate
 * hits. A candidate survives only if it passes every level that had an active row. run() resets
 * its counters first, so it can be called more than once.
 */
#pragma once
// A second, deliberately literal implementation of the filter run: texts,
// substring searches and the helpers exactly as the rules describe them, with
// no bit sets and no precomputed tables. The engine must agree with it.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "twostar/candidate.h"
#include "twostar/conditions.h"
#include "twostar/text.h"

namespace twostar::test {

class ReferenceFilter {
 public:
  // `history`: the numbers of past draws, oldest first (none: no history).
  explicit ReferenceFilter(const Conditions& c, std::vector<int> history = {}) : c_(c), history_(std::move(history)) {
    // Builds the zero-padded text of i: for 7, "00007".substr(3) is "07"; for 42,
    // "000042".substr(4) is "42".
    for (int i = 0; i < 100; ++i) pool_.push_back(std::string("0000" + std::to_string(i)).substr(std::to_string(i).size() + 2));
  }

  FilterResult run() {
    passes_.assign(100, 0);
    levels_ = 0;
    level(false, [&](bool t) { danGroupRows(t); }, c_.danGroup.range);
    level(true, [&](bool t) { danGroupRows(t); }, c_.danGroup.range);
    level(false, [&](bool t) { dsspRows(t); }, c_.danSumSpanProduct.range);
    level(true, [&](bool t) { dsspRows(t); }, c_.danSumSpanProduct.range);
    level(false, [&](bool t) { positionRows(t); }, c_.positionDigits.range);
    level(true, [&](bool t) { positionRows(t); }, c_.positionDigits.range);
    level(false, [&](bool t) { shapeRows(t); }, c_.shape.range);
    level(true, [&](bool t) { shapeRows(t); }, c_.shape.range);
    level(false, [&](bool t) { extraRows(t); }, c_.extra.range);
    level(true, [&](bool t) { extraRows(t); }, c_.extra.range);
    // With no active level every candidate would pass vacuously, so the run returns an empty list
    // with the 0-condition caption instead.
    if (levels_ == 0) return {"", "0条件参与缩水"};
    std::string joined;
    int count = 0;
    for (int i = 0; i < 100; ++i) {
      // A candidate survives only when it passed every counted level.
      if (passes_[i] == levels_) {
        joined += pool_[i] + " ";
        ++count;
      }
    }
    while (!joined.empty() && joined.back() == ' ') joined.pop_back();
    return {joined, "共" + std::to_string(count) + "注"};
  }

 private:
  template <typename Rows>
  void level(bool tolerantLevel, Rows rows, ToleranceRange range) {
    hits_.assign(100, 0);
    conditions_ = 0;
    rows(tolerantLevel);
    // A level with no active rows is skipped and does not raise levels_, so it cannot reject
    // anything.
    if (conditions_ == 0) return;
    int low = conditions_, high = conditions_;
    if (tolerantLevel) {
      // Tolerant levels accept from conditions-maxMisses to conditions-minMisses hits: with 4 rows
      // and misses 1..2, 2 or 3 hits pass. Strict levels need every row hit.
      low = conditions_ - range.maxMisses;
      high = conditions_ - range.minMisses;
      // A minimum above the maximum leaves the window empty, and the whole level is dropped
      // instead of rejecting every candidate.
      if (high < low) return;
    }
    ++levels_;
    for (int i = 0; i < 100; ++i) {
      if (low <= hits_[i] && hits_[i] <= high) ++passes_[i];
    }
  }

  static std::string allowedText(const bool* boxes, int n) {
    std::string allowed;
    for (int k = 0; k < n; ++k) {
      // Each ticked box k adds the digit k, so boxes {false, true, true} give "12".
      if (boxes[k]) allowed += std::to_string(k);
    }
    return allowed;
  }

  void danRow(const std::string& danText, const bool* boxes, int n, KeepMode mode, bool once, bool profile) {
    const std::string dan = joinDigitRuns(danText);
    // A row with no 胆 digits, or with no ticked count box, is inactive.
    if (dan.empty()) return;
    const std::string allowed = allowedText(boxes, n);
    if (allowed.empty()) return;
    ++conditions_;
    for (int i = 0; i < 100; ++i) {
      std::string t = pool_[i];
      // Rows of the 胆和跨积 group append sumTailOf, spanOf and productTailOf to the candidate text,
      // so the 胆 digits are also counted in those values.
      if (profile) t = t + sumTailOf(t) + spanOf(t) + productTailOf(t);
      if (once) t = distinctChars(t);
      const bool found = countIsAllowed(countCharsIn(t, dan), allowed);
      // A keep row hits when the count is allowed; a kill row hits when it is not.
      if ((mode == KeepMode::Keep) == found) ++hits_[i];
    }
  }

  void danGroupRows(bool tolerantLevel) {
    for (const auto& r : c_.danGroup.rows) {
      if (r.tolerant == tolerantLevel)
        danRow(r.danText, r.countBoxes.data(), 3, r.mode, c_.danGroup.countRepeatsOnce, false);
    }
  }

  void dsspRows(bool tolerantLevel) {
    for (const auto& r : c_.danSumSpanProduct.rows) {
      if (r.tolerant == tolerantLevel)
        danRow(r.danText, r.countBoxes.data(), 5, r.mode, c_.danSumSpanProduct.countRepeatsOnce, true);
    }
  }

  void positionRows(bool tolerantLevel) {
    const PositionDigitRow* rows[] = {&c_.positionDigits.tens, &c_.positionDigits.units};
    for (int p = 0; p < 2; ++p) {
      const PositionDigitRow& r = *rows[p];
      if (r.tolerant != tolerantLevel) continue;
      std::string digitSet;
      for (int b = 0; b < 10; ++b) {
        // Keep rows collect ticked digits and kill rows unticked ones, so either way digitSet
        // holds the hitting digits; kill with 3 and 7 ticked gives "01245689".
        if (r.digitBoxes[b] == (r.mode == KeepMode::Keep)) digitSet += std::to_string(b);
      }
      if (digitSet.empty()) continue;
      ++conditions_;
      for (int i = 0; i < 100; ++i) {
        if (digitSet.find(pool_[i][p]) != std::string::npos) ++hits_[i];
      }
    }
  }

  void shapeRows(bool tolerantLevel) {
    const PatternRow* patterns[] = {&c_.shape.bigSmall, &c_.shape.oddEven, &c_.shape.primeComposite};
    for (int k = 0; k < 3; ++k) {
      const PatternRow& r = *patterns[k];
      if (r.tolerant != tolerantLevel) continue;
      const auto kind = static_cast<PatternKind>(k);
      // The list is fenced by commas, so a pattern only matches as a whole entry.
      std::string list = ",";
      for (int b = 0; b < 4; ++b) {
        if (r.boxes[b] == (r.mode == KeepMode::Keep)) list += patternsOf(kind)[b] + ",";
      }
      if (list == ",") continue;
      ++conditions_;
      for (int i = 0; i < 100; ++i) {
        if (list.find("," + patternOf(pool_[i], kind) + ",") != std::string::npos) ++hits_[i];
      }
    }
    const KillListRow* lists[] = {&c_.shape.sumTail, &c_.shape.span, &c_.shape.sum, &c_.shape.twoDigit};
    for (int k = 0; k < 4; ++k) {
      const KillListRow& r = *lists[k];
      if (r.tolerant != tolerantLevel) continue;
      const auto kind = static_cast<KillListKind>(k);
      // Sum-tail and span lists are digit runs; sum and two-digit lists are slash-separated.
      std::string list = kind == KillListKind::SumTail || kind == KillListKind::Span ? joinDigitRuns(r.text) : slashList(r.text);
      if (list.empty()) continue;
      ++conditions_;
      // The added leading slash lets the needle "/n/" match the first entry as well.
      if (kind == KillListKind::Sum) list = "/" + list;
      if (kind == KillListKind::TwoDigit) {
        std::string pairs;
        std::size_t start = 0;
        for (std::size_t slash; (slash = list.find('/', start)) != std::string::npos; start = slash + 1) {
          // Each entry passes through sortedDigits, as the candidate does below, so both sides are
          // compared in the same form.
          pairs += sortedDigits(list.substr(start, slash - start)) + " ";
        }
        pairs += sortedDigits(list.substr(start)) + " ";
        list = pairs;
      }
      for (int i = 0; i < 100; ++i) {
        const std::string& c = pool_[i];
        std::string needle;
        switch (kind) {
          case KillListKind::SumTail: needle = std::string(1, sumTailOf(c)); break;
          case KillListKind::Span: needle = std::string(1, spanOf(c)); break;
          case KillListKind::Sum: needle = "/" + digitSum(c) + "/"; break;
          case KillListKind::TwoDigit: needle = sortedDigits(c); break;
        }
        // These rows are kill lists: a candidate hits when its value is absent from the list.
        if (list.find(needle) == std::string::npos) ++hits_[i];
      }
    }
  }

  // The extra rows, from the words of their rules: values as texts, box
  // captions written out, 上期 and 遗漏 looked up in the history itself.
  void extraRows(bool tolerantLevel) {
    const ExtraConditions& x = c_.extra;
    const auto digit = [](char c) { return c - '0'; };
    const auto sizeOf = [](char c) -> std::string {
      // Digits 0-2 are 小, 3-6 are 中 and 7-9 are 大.
      if (std::string("012").find(c) != std::string::npos) return "小";
      if (std::string("3456").find(c) != std::string::npos) return "中";
      return "大";
    };
    const auto boxRow = [&](const auto& r, std::vector<std::string> captions, auto valueOf) {
      if (r.tolerant != tolerantLevel) return;
      std::string list = ",";
      for (std::size_t b = 0; b < captions.size(); ++b) {
        if (r.boxes[b] == (r.mode == KeepMode::Keep)) list += captions[b] + ",";
      }
      if (list == ",") return;
      ++conditions_;
      for (int i = 0; i < 100; ++i) {
        if (list.find("," + valueOf(pool_[i]) + ",") != std::string::npos) ++hits_[i];
      }
    };
    boxRow(x.route, {"00", "01", "02", "10", "11", "12", "20", "21", "22"}, [&](const std::string& c) {
      // Each digit is taken mod 3, so 47 gives "11".
      return std::to_string(digit(c[0]) % 3) + std::to_string(digit(c[1]) % 3);
    });
    boxRow(x.sizeClass, {"大大", "大中", "大小", "中大", "中中", "中小", "小大", "小中", "小小"},
           [&](const std::string& c) { return sizeOf(c[0]) + sizeOf(c[1]); });
    boxRow(x.form, {"对子", "连号", "对码", "杂号"}, [&](const std::string& c) -> std::string {
      const int d = std::abs(digit(c[0]) - digit(c[1]));
      // A digit difference of 0, 1 or 5 gives 对子, 连号 or 对码, and anything else 杂号; 38 has
      // difference 5.
      return d == 0 ? "对子" : d == 1 ? "连号" : d == 5 ? "对码" : "杂号";
    });

    // The newest history entry, as a two-digit text, is the last draw; with no history, the rows
    // that need it stay inactive.
    const std::string last = history_.empty() ? std::string() : pool_[history_.back()];
    const auto countRow = [&](const LastDrawCountRow& r, const std::string& digits) {
      if (r.tolerant != tolerantLevel) return;
      const std::string allowed = allowedText(r.countBoxes.data(), 3);
      if (allowed.empty() || history_.empty()) return;
      ++conditions_;
      for (int i = 0; i < 100; ++i) {
        const bool found = countIsAllowed(countCharsIn(pool_[i], digits), allowed);
        if ((r.mode == KeepMode::Keep) == found) ++hits_[i];
      }
    };
    countRow(x.repeat, last);
    std::string neighbours;
    for (char c : last) {
      // Each digit of the last draw adds both of its neighbours with wrap-around, so 0 adds 1 and
      // 9.
      neighbours += std::to_string((digit(c) + 1) % 10);
      neighbours += std::to_string((digit(c) + 9) % 10);
    }
    countRow(x.neighbour, neighbours);

    if (x.sumSwing.tolerant == tolerantLevel && !slashList(x.sumSwing.text).empty() && !history_.empty()) {
      ++conditions_;
      const std::string list = "/" + slashList(x.sumSwing.text);
      for (int i = 0; i < 100; ++i) {
        // The swing is the absolute difference of digit sums: 57 after 12 gives |12 - 3| = 9, and
        // the candidate hits when 9 is not listed.
        const int swing = std::abs(std::stoi(digitSum(pool_[i])) - std::stoi(digitSum(last)));
        if (list.find("/" + std::to_string(swing) + "/") == std::string::npos) ++hits_[i];
      }
    }

    const OmissionRow& o = x.omission;
    const bool bothEmpty = !o.bounds[0] && !o.bounds[1];
    // Both bounds empty, or reversed bounds, leave the row inactive.
    const bool reversed = o.bounds[0] && o.bounds[1] && *o.bounds[0] > *o.bounds[1];
    if (o.tolerant == tolerantLevel && !bothEmpty && !reversed && !history_.empty()) {
      ++conditions_;
      for (int i = 0; i < 100; ++i) {
        // A number never drawn takes the history length as its omission; otherwise it is the count
        // of draws since its latest one, so history {3, 8, 3} gives 0 for 3 and 1 for 8.
        int omission = static_cast<int>(history_.size());
        for (std::size_t k = history_.size(); k-- > 0;) {
          if (history_[k] == i) {
            omission = static_cast<int>(history_.size() - 1 - k);
            break;
          }
        }
        // A missing bound is open, so a lone lower bound of 5 accepts any omission from 5 up.
        const bool inside = (!o.bounds[0] || *o.bounds[0] <= omission) && (!o.bounds[1] || omission <= *o.bounds[1]);
        // Keep rows hit inside the range, kill rows outside it.
        if (inside == (o.mode == KeepMode::Keep)) ++hits_[i];
      }
    }
  }

  const Conditions& c_;
  std::vector<int> history_;
  std::vector<std::string> pool_;
  // hits_ is reset for each level, passes_ for each run.
  std::vector<int> hits_, passes_;
  int conditions_ = 0, levels_ = 0;
};

}  // namespace twostar::test
