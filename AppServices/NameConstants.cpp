// Values of the shared settings keys.
#include "AppServices/NameConstants.h"

// Defines the settings keys as compile-time string data; a saved value is found again by this
// exact text, so changing one loses what users have stored under it.
const QString kWarehouseWidthKey = QStringLiteral("Warehouse/Width");
const QString kInkBooksZoomKey = QStringLiteral("InkBooks/IconView/ZoomValue");
const QString kLiveInkBooksZoomKey = QStringLiteral("LiveInkBooks/IconView/ZoomValue");
const QString kInkBookViewTypeKey = QStringLiteral("InkBook/InkBookViewType");
const QString kInkBookZoomKey = QStringLiteral("InkBook/IconView/ZoomValue");
const QString kDigitalPressesZoomKey = QStringLiteral("DigitalPresses/IconView/ZoomValue");
