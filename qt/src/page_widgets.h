#pragma once
// Small builders shared by the window's pages.

#include <filesystem>
#include <string>

#include <QGroupBox>
#include <QPushButton>
#include <QString>
#include <QVBoxLayout>

#include "twostar/storage.h"

namespace twostar::pages {

inline QString q(const std::string& s) { return QString::fromStdString(s); }
inline std::string u(const QString& s) { return s.toStdString(); }
inline std::filesystem::path pathOf(const QString& file) { return pathFromUtf8(u(file)); }

// A button that keeps its caption whole and never takes Enter as default.
inline QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  // The compact style leaves little room beside a caption; keep it whole.
  b->setMinimumWidth(b->fontMetrics().horizontalAdvance(text) + 16);
  return b;
}

// A titled group with a tight vertical layout, returned through `layout`.
inline QGroupBox* group(const QString& name, const QString& title, QVBoxLayout*& layout) {
  auto* box = new QGroupBox(title);
  box->setObjectName(name);
  layout = new QVBoxLayout(box);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(3);
  return box;
}

}  // namespace twostar::pages
