#pragma once
// PanelWindow: the filter panel in Qt. It is the panel core's Toolkit over
// Qt widgets and nothing more: every control is a widget whose objectName is
// the control's Chinese name; the panel's logic lives in panel::Panel.

#include <functional>
#include <memory>
#include <vector>

#include <QColor>
#include <QElapsedTimer>
#include <QWidget>

#include "twostar/filter.h"
#include "twostar/panel/panel.h"

namespace twostar::qt {

// Background of the panel, its frames and its labels.
inline const QColor panelBlue{panel::panelBlue.red, panel::panelBlue.green, panel::panelBlue.blue};
inline constexpr const char* kStartTagPrefix = "本组标记起点";

class QtToolkit;

class PanelWindow : public QWidget {
  Q_OBJECT

 public:
  // Creates the controls and runs the panel's created event. `engine` must
  // outlive the panel. `yieldIntervalMs` as for setYieldInterval.
  explicit PanelWindow(EngineData& engine, QWidget* parent = nullptr, int yieldIntervalMs = 8);
  ~PanelWindow() override;

  panel::Panel& core() { return *core_; }

  // The control named `name`, or null.
  QWidget* control(const QString& name) const;
  template <typename T>
  T* control(const QString& name) const {
    return qobject_cast<T*>(control(name));
  }

  // Tags: a text per control, empty unless set.
  static QString tagOf(const QWidget* w);
  static void setTag(QWidget* w, const QString& tag);
  // A tag read as an integer by its leading decimal digits; none reads as 0.
  static int tagNumber(const QString& tag);
  // The first control, in control order, whose tag reads as `tag`; null if none.
  QWidget* findByTag(int tag) const;
  // The widget of a core control id.
  QWidget* widget(panel::ControlId id) const;

  // Commands of the buttons.
  void generate() { core_->generate(); }
  void copyResult() { core_->copyResult(); }
  void visitBlog() { core_->visitBlog(); }

  bool isRunning() const { return core_->isRunning(); }
  // Processes pending window events, at most once per yield interval
  // (8 ms by default; 0 processes them at every yield).
  void yieldToWindow();
  void setYieldInterval(int milliseconds) { yieldIntervalMs_ = milliseconds; }
  void stopRun() { core_->stopRun(); }

  // How messages reach the user; tests replace it. `ok` false for a failure.
  std::function<void(const QString& text, bool ok)> showMessage;
  // Puts a text on the clipboard and gives what the clipboard holds afterwards.
  std::function<QString(const QString& text)> putOnClipboard;

  // The Qt toolkit the core works through.
  panel::Toolkit& toolkit();

 Q_SIGNALS:
  void runFinished();

 private:
  friend class QtToolkit;
  std::unique_ptr<QtToolkit> toolkit_;
  QElapsedTimer sinceYield_;
  int yieldIntervalMs_;
  std::unique_ptr<panel::Panel> core_;
};

}  // namespace twostar::qt
