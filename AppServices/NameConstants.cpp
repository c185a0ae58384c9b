// Values of the shared name constants.
#include "ChromacoreAssistant/NameConstants.h"

const std::string kInlineReferenceChartFileName = "inline-measurement-reference.it8";
const std::string kInlineJobFileName = "inline-measurement-job.pdf";
const QString kWarehouseWidthKey = QStringLiteral("Warehouse/Width");
const QString kInkBooksZoomKey = QStringLiteral("InkBooks/IconView/ZoomValue");
const QString kLiveInkBooksZoomKey = QStringLiteral("LiveInkBooks/IconView/ZoomValue");
const QString kInkBookViewTypeKey = QStringLiteral("InkBook/InkBookViewType");
const QString kInkBookZoomKey = QStringLiteral("InkBook/IconView/ZoomValue");
const QString kDigitalPressesZoomKey = QStringLiteral("DigitalPresses/IconView/ZoomValue");
