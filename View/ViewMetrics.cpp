// The view module's own numbers and the style values it shares with the
// widget toolkit.
#include "View/ViewMetrics.h"

#include "Widgets/Style.h"

namespace ViewMetrics {

int viewMargin() { return 12; }
int navigatorWidth() { return 200; }
int contextTitleBarHeight() { return 35; }
int contextTitleBarWidth() { return 140; }
int nameColumnWidth() { return 250; }
int kindColumnWidth() { return 150; }
int dateColumnWidth() { return 120; }
int keywordsColumnWidth() { return 200; }
int selectorColumnWidth() { return 200; }
int warehouseWidth() { return 209; }
int itemIconSize() { return 75; }
int itemIconMargin() { return 5; }
QSize keywordsDialogSize() { return QSize(380, 420); }
QSize mainWindowSize() { return QSize(1024, 640); }
QSize mainWindowMinimumSize() { return QSize(640, 480); }
QColor whiteColor() { return QColor(255, 255, 255); }

// Passed on from the widget toolkit, so that both agree.
int defaultPointSize() { return ::defaultFontPointSize(); }
int smallFontPointSize() { return ::smallFontPointSize(); }
int largeFontPointSize() { return ::largeFontPointSize(); }
QColor sourceListBackgroundColor() { return ::sourceListBackgroundColor(); }
QColor lineColor() { return ::lineColor(); }

} // namespace ViewMetrics
