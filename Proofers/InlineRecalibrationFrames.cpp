/*
 * Answers a layout's size query with the held size, or with the Qt base class's own hint when none
 * is held; a layout keeps an already cached hint until invalidated.
 */
#include "Proofers/InlineRecalibrationFrames.h"

InlineRecalibrationFrame::InlineRecalibrationFrame(QWidget* parent) : QFrame(parent) {}

InlineRecalibrationFrame::~InlineRecalibrationFrame() = default;

QSize InlineRecalibrationFrame::sizeHint() const { return fixedSizeHint ? *fixedSizeHint : QFrame::sizeHint(); }

InlineRecalibrationInfoFrame::InlineRecalibrationInfoFrame(QWidget* parent) : QTextEdit(parent) {}

InlineRecalibrationInfoFrame::~InlineRecalibrationInfoFrame() = default;

QSize InlineRecalibrationInfoFrame::sizeHint() const { return fixedSizeHint ? *fixedSizeHint : QTextEdit::sizeHint(); }
