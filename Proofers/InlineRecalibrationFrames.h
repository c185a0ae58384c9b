// The inline check-and-recalibrate window's framed area and its information
// text: both can be held at a size, so that showing or hiding the cycle
// details does not make them grow or shrink.
#pragma once

#include <QFrame>
#include <QSize>
#include <QTextEdit>

#include <optional>

class InlineRecalibrationFrame : public QFrame
{
public:
    explicit InlineRecalibrationFrame(QWidget* parent = nullptr);
    ~InlineRecalibrationFrame() override;

    // While set, the size the layout gets; unset, the frame's own hint.
    void setFixedSizeHint(const std::optional<QSize>& size) { fixedSizeHint = size; }
    std::optional<QSize> fixedSize() const { return fixedSizeHint; }
    QSize sizeHint() const override;

private:
    std::optional<QSize> fixedSizeHint;
};

class InlineRecalibrationInfoFrame : public QTextEdit
{
public:
    explicit InlineRecalibrationInfoFrame(QWidget* parent = nullptr);
    ~InlineRecalibrationInfoFrame() override;

    void setFixedSizeHint(const std::optional<QSize>& size) { fixedSizeHint = size; }
    std::optional<QSize> fixedSize() const { return fixedSizeHint; }
    QSize sizeHint() const override;

private:
    std::optional<QSize> fixedSizeHint;
};
