#pragma once
// The filter panel's logic, free of any window toolkit: builds the controls
// from the description through a Toolkit, runs the panel's created event
// (pool, frame tags, the 32 run-time boxes, colours), serves the eleven
// commands, and lets the engine read the controls when it needs them.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "twostar/analysis.h"
#include "twostar/conditions.h"
#include "twostar/filter.h"
#include "twostar/text.h"
#include "twostar/panel/toolkit.h"

namespace twostar::panel {

// Typed handles: a control resolved once, when the panel is created, and
// known to be of the right kind.
struct EditHandle { ControlId id = kNoControl; };      // single- or multi-line edit box
struct TickHandle { ControlId id = kNoControl; };      // check box or radio button
struct ComboHandle { ControlId id = kNoControl; };
struct ButtonHandle { ControlId id = kNoControl; };
struct LabelHandle { ControlId id = kNoControl; };
struct FrameHandle { ControlId id = kNoControl; };

// One row's controls; those a row does not have stay kNoControl.
struct RowControls {
  EditHandle edit;
  TickHandle keep, kill, tolerant;
  std::array<TickHandle, 5> countBoxes{};  // dan rows: "0".."2" or "0".."4"
  FrameHandle frame;                       // position and pattern rows
  TickHandle templateBox;                  // position and pattern rows
  ButtonHandle fill, clear;                // kill lists
};

struct GroupControls {
  ComboHandle minMisses, maxMisses;
  TickHandle repeatsOnce;  // dan groups only
};

class Panel {
 public:
  // Creates every control through `toolkit`, resolves the handles (a control
  // that cannot be made throws std::logic_error naming it) and runs the
  // created event. `toolkit` and `engine` must outlive the panel.
  Panel(Toolkit& toolkit, EngineData& engine);
  ~Panel();
  Panel(const Panel&) = delete;
  Panel& operator=(const Panel&) = delete;

  // The id of the control named `name` in the description; kNoControl if none.
  ControlId control(std::string_view name) const;
  const RowControls& row(RowRef row) const;
  const GroupControls& group(ConditionGroup group) const;
  // Run-time box `box` (tag order) of a position or pattern row, found by tag.
  ControlId runTimeBox(RowRef row, int box);

  // The commands.
  void generate();  // "做号"
  void copyResult();
  void visitBlog();
  void fill(RowRef killList);
  void clear(RowRef killList);

  bool isRunning() const { return running_; }
  // Ends a run in progress as soon as possible: later reads see an empty
  // panel and nothing more is processed. Used when the window closes.
  void stopRun();
  // Called after every run.
  std::function<void()> runFinished;

  // The whole panel as one value, and back. Setting also clears the result
  // area; it never runs the filter.
  Conditions conditions();
  void setConditions(const Conditions& conditions);

  // The engine's view of the panel: every value read when asked for.
  ConditionInputs& inputs();

  // The current result: the result box as it shows now (after a run, empty
  // once a set is opened, or as the user edited it), and its numbers. Every
  // page reads the result from here.
  std::string resultText();
  NumberSet resultNumbers();

  Toolkit& toolkit() { return toolkit_; }

 private:
  class Inputs;
  void build();
  void resolve();
  void onPanelCreated();
  void createBoxes(RowRef row, int count);
  void recolour();
  void connectCommands();
  void setFocusOrder();

  Toolkit& toolkit_;
  EngineData& engine_;
  std::unordered_map<std::string_view, ControlId> byName_;
  std::array<RowControls, 19> rows_{};
  std::array<GroupControls, 4> groups_{};
  EditHandle result_;
  LabelHandle count_;
  ButtonHandle generate_, copy_, visitBlog_;
  std::unique_ptr<Inputs> inputs_;
  int tagCounter_ = 0;
  bool running_ = false;
};

// The result box text as the user copies it, and the message after a copy.
inline constexpr std::string_view kCopied = "复制成功";
inline constexpr std::string_view kCopyFailed = "复制失败：剪贴板没有接受结果，请再试一次。";
inline constexpr std::string_view kNoBrowser = "无法打开浏览器。请手动访问：";

// Full-width digits, as the engine's text helpers turn them into ASCII ones.
using twostar::asciiDigits;
using twostar::hasWideDigits;

}  // namespace twostar::panel
