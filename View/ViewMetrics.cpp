// The view module's own numbers and the style values it shares with the
// widget toolkit.
#include "View/ViewMetrics.h"

#include <QFont>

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

// A default-constructed QFont takes the application's current default font,
// so the three sizes follow a change of it together.
int defaultPointSize() { return QFont().pointSize(); }
int smallFontPointSize() { return defaultPointSize() - 1; }
int largeFontPointSize() { return defaultPointSize() + 1; }
QColor sourceListBackgroundColor() { return QColor(231, 234, 240); }
QColor lineColor() { return QColor(157, 157, 157); }

} // namespace ViewMetrics
