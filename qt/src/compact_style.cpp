/*
 * Builds a proxy over the Fusion style that shrinks check and radio indicators and their spacing,
 * draws focus rectangles as dotted outlines, and paints group boxes itself. The group box's layout
 * (subControlRect) and its drawing (drawComplexControl) both take the title's place from
 * groupBoxTitleRect, so the frame gap and the title text always line up.
 */
#include "twostar/qt/compact_style.h"

#include <QStyleFactory>
#include <QPainter>
#include <QStyleOptionGroupBox>

namespace twostar::qt {

// QProxyStyle takes ownership of the Fusion style made here.
CompactStyle::CompactStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}

// Indicators become 13 pixels square, and label spacing and button margins become 2 pixels; every
// other metric comes from Fusion.
int CompactStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
  switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return 13;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
    case PM_ButtonMargin: return 2;
    default: return QProxyStyle::pixelMetric(metric, option, widget);
  }
}

namespace {

constexpr int kTitleLeft = 8;

// The title sits 8 pixels in from the box's left edge at its top, as tall as one line of the font.
// For a title 40 pixels wide the rectangle is 44 pixels wide. An empty or missing title gives
// width 0, so nothing is drawn.
QRect groupBoxTitleRect(const QStyleOptionComplex* option) {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  const QString text = box ? box->text : QString();
  const int width = text.isEmpty() ? 0 : option->fontMetrics.horizontalAdvance(text) + 4;
  return {option->rect.left() + kTitleLeft, option->rect.top(), width, option->fontMetrics.height()};
}

}  // namespace

// A classic group box: an etched frame line through the middle of the title,
// the title on the container's own background, nothing filled inside.
void CompactStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
  // Only the focus rectangle is drawn here; every other primitive goes to Fusion.
  if (element != PE_FrameFocusRect) {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    return;
  }
  // Saving and restoring keeps the dotted pen and empty brush out of later drawing.
  painter->save();
  QPen pen(option->palette.color(QPalette::Highlight).darker(120), 1, Qt::DotLine);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  // Shrinking by one pixel at the right and bottom keeps the 1-pixel outline inside the option's
  // rectangle.
  painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  painter->restore();
}

void CompactStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                      const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  // The qstyleoption_cast fails for options that are not group box options, and those are left to
  // Fusion as well.
  if (control != CC_GroupBox || !box) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  painter->save();
  // The frame is shrunk by 2 pixels so the light copy, shifted by (1,1), still fits. The dark line
  // with the light one beside it gives the etched look.
  const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget).adjusted(0, 0, -2, -2);
  painter->setPen(option->palette.color(QPalette::Dark));
  painter->drawRect(frame);
  painter->setPen(option->palette.color(QPalette::Light));
  painter->drawRect(frame.translated(1, 1));
  const QRect title = groupBoxTitleRect(option);
  // Filling the title's rectangle with the window colour hides the frame line behind the text.
  if (title.width() > 0) {
    painter->fillRect(title, option->palette.window());
    proxy()->drawItemText(painter, title, Qt::AlignCenter, option->palette, option->state & State_Enabled, box->text,
                          QPalette::WindowText);
  }
  painter->restore();
}

QRect CompactStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                                   const QWidget* widget) const {
  if (control != CC_GroupBox) return QProxyStyle::subControlRect(control, option, sub, widget);
  // With a font 14 pixels high, the frame starts 7 pixels down, through the middle of the title.
  // The contents start 14 pixels down and are inset by 2 pixels on the other sides.
  const int titleHeight = option->fontMetrics.height();
  switch (sub) {
    case SC_GroupBoxLabel: return groupBoxTitleRect(option);
    case SC_GroupBoxFrame: return option->rect.adjusted(0, titleHeight / 2, 0, 0);
    case SC_GroupBoxContents: return option->rect.adjusted(2, titleHeight, -2, -2);
    default: return QProxyStyle::subControlRect(control, option, sub, widget);
  }
}

}  // namespace twostar::qt
