// File names and settings keys shared across the program.
#pragma once

#include <QString>

#include <string>

extern const std::string kInlineReferenceChartFileName; // "inline-measurement-reference.it8"
extern const std::string kInlineJobFileName;            // "inline-measurement-job.pdf"
extern const QString kWarehouseWidthKey;                // "Warehouse/Width"
extern const QString kInkBooksZoomKey;                  // "InkBooks/IconView/ZoomValue"
extern const QString kLiveInkBooksZoomKey;              // "LiveInkBooks/IconView/ZoomValue"
extern const QString kInkBookViewTypeKey;               // "InkBook/InkBookViewType"
extern const QString kInkBookZoomKey;                   // "InkBook/IconView/ZoomValue"
extern const QString kDigitalPressesZoomKey;            // "DigitalPresses/IconView/ZoomValue"
