// Settings keys that the windows and explorers of the program store their
// view state under, one constant per key, so that every reader and writer of
// a key takes the same text. The file names of an inline measurement are in
// vyninlinemeasurement/InlineMeasurementFiles.h, where the recalibration
// library reaches them too.
#pragma once

#include <QString>

extern const QString kWarehouseWidthKey;     // "Warehouse/Width"
extern const QString kInkBooksZoomKey;       // "InkBooks/IconView/ZoomValue"
extern const QString kLiveInkBooksZoomKey;   // "LiveInkBooks/IconView/ZoomValue"
extern const QString kInkBookViewTypeKey;    // "InkBook/InkBookViewType"
extern const QString kInkBookZoomKey;        // "InkBook/IconView/ZoomValue"
extern const QString kDigitalPressesZoomKey; // "DigitalPresses/IconView/ZoomValue"
