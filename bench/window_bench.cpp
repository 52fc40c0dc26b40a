// Window speed on the offscreen platform: the "做号" click to the painted
// result with every row taking part, building and showing the main window, and
// a single-line box with a 20 MiB paste in it.

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>

#include "panel_driver.h"
#include "twostar/qt/compact_style.h"
#include "twostar/qt/main_window.h"
#include "typical_panel.h"

namespace {

using namespace twostar;
using namespace twostar::qt;

// Times one click on the 做号 button followed by a forced repaint. The window is built and exposed
// once, before timing starts, and the panel driver fills it with the typical panel's values, so
// every row takes part in each timed run.
void BM_GenerateClickToPaintedResult(benchmark::State& state) {
  EngineData engine;
  MainWindow window(engine);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("window not exposed");
  PanelWindow* panel = window.panel();
  test::PanelDriver(*panel).apply(typicalPanel());
  auto* generate = panel->control<QPushButton>("按钮做号");
  for (auto _ : state) {
    QTest::mouseClick(generate, Qt::LeftButton);
    window.repaint();  // paints the whole window now, result box and count label included
  }
}
BENCHMARK(BM_GenerateClickToPaintedResult)->Unit(benchmark::kMillisecond);

// Each iteration builds a new engine and window, shows it, waits until it is exposed and paints
// it. The time therefore covers construction, the first show and one full paint.
void BM_MainWindowToShown(benchmark::State& state) {
  for (auto _ : state) {
    EngineData engine;
    MainWindow window(engine);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("window not exposed");
    window.repaint();
  }
}
BENCHMARK(BM_MainWindowToShown)->Unit(benchmark::kMillisecond);

// 20 MiB of digits and blanks pasted into 后二胆1, painted.
QString twentyMebibytes() {
  QString text;
  // Adds numbers from 0 to 999, with a line break after each number whose n divides by 7 (the
  // first one included) and a blank after the others. It stops once the text holds at least 20 <<
  // 20 = 20,971,520 characters.
  for (int n = 0; text.size() < (20 << 20); ++n) text += QString::number(n % 1000) + (n % 7 == 0 ? "\n" : " ");
  return text;
}

// Each iteration selects all and pastes the same text again, so the box's old contents are
// replaced rather than added to. The clipboard is filled once, outside the loop.
void BM_PasteIntoSingleLineBox(benchmark::State& state) {
  EngineData engine;
  MainWindow window(engine);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("window not exposed");
  auto* box = window.panel()->control<QPlainTextEdit>("编辑框胆组1");
  box->setFocus();
  QGuiApplication::clipboard()->setText(twentyMebibytes());
  for (auto _ : state) {
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    box->repaint();
  }
  // Empties the clipboard after the run so the large text does not stay on it.
  QGuiApplication::clipboard()->clear();
}
BENCHMARK(BM_PasteIntoSingleLineBox)->Unit(benchmark::kMillisecond);

// Pastes the large text once before timing and then empties the clipboard. Each timed iteration
// types one "5" into the already full box and repaints only that box.
void BM_KeyInFullSingleLineBox(benchmark::State& state) {
  EngineData engine;
  MainWindow window(engine);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) state.SkipWithError("window not exposed");
  auto* box = window.panel()->control<QPlainTextEdit>("编辑框胆组1");
  box->setFocus();
  QGuiApplication::clipboard()->setText(twentyMebibytes());
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
  for (auto _ : state) {
    QTest::keyClick(box, Qt::Key_5);
    box->repaint();
  }
}
BENCHMARK(BM_KeyInFullSingleLineBox)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Chooses the offscreen platform only when QT_QPA_PLATFORM is unset or empty, so a platform set
  // from outside still applies. It has to be set before QApplication is constructed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Times the toolkit's start-up: QApplication construction plus setting the style and font,
  // printed before any benchmark runs.
  QElapsedTimer toolkit;
  toolkit.start();
  QApplication app(argc, argv);
  QApplication::setStyle(new CompactStyle);
  QApplication::setFont(QFont("WenQuanYi Micro Hei", 9));
  std::printf("Window toolkit start-up: %.1f ms\n", static_cast<double>(toolkit.nsecsElapsed()) / 1e6);
  // QApplication has already taken its own options out of argc and argv, so the benchmark library
  // parses only what is left.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
