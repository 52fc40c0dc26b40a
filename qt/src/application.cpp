#include "twostar/qt/application.h"

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QFont>

#include "twostar/filter.h"
#include "twostar/qt/compact_style.h"
#include "twostar/qt/main_window.h"

namespace twostar::qt {

namespace {

// The platform the window would be shown on, when it cannot be reached:
// Qt would otherwise abort with advice that does not apply.
const char* missingDisplay() {
  QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  if (platform.isEmpty()) {
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("DISPLAY")) return nullptr;
    return "DISPLAY";
  }
  if (platform.startsWith("xcb") && qEnvironmentVariableIsEmpty("DISPLAY")) return "DISPLAY";
  if (platform.startsWith("wayland") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return "WAYLAND_DISPLAY";
  return nullptr;
}

}  // namespace

int runApplication(int argc, char** argv) {
  if (const char* variable = missingDisplay()) {
    std::fprintf(stderr, "twostar: no display to show the window on (%s is not set); start it in a desktop session\n",
                 variable);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("twostar");
  QApplication::setApplicationVersion(TWOSTAR_VERSION);
  QApplication::setStyle(new CompactStyle);
  QApplication::setFont(QFont("WenQuanYi Micro Hei", 9));

  // The engine's data lives from here to the end of the program and is
  // released once, after the window is gone.
  auto engine = std::make_unique<EngineData>();
  {
    MainWindow window(*engine);
    window.show();
    window.centre();
    QApplication::exec();
  }
  engine.reset();
  return 0;
}

}  // namespace twostar::qt
