// Fixed sizes, column widths, font sizes and colours of the views, in one
// place so that every area, column and title bar agrees. The functions live
// in a namespace of their own because the font sizes and two colours carry
// the same names as the widget toolkit's style values they pass on.
#pragma once

#include <QColor>
#include <QSize>

namespace ViewMetrics {

int viewMargin();
int navigatorWidth();
int contextTitleBarHeight();
int contextTitleBarWidth();
int nameColumnWidth();
int kindColumnWidth();
int dateColumnWidth();
int keywordsColumnWidth();
int selectorColumnWidth();
int warehouseWidth();
int itemIconSize();
int itemIconMargin();
QSize keywordsDialogSize();
QSize mainWindowSize();
QSize mainWindowMinimumSize();
QColor whiteColor();

// Style values: the point size of a default font (read anew on every call),
// one less and one more; the source-list background and the line colour.
int smallFontPointSize();
int defaultPointSize();
int largeFontPointSize();
QColor sourceListBackgroundColor();
QColor lineColor();

} // namespace ViewMetrics
