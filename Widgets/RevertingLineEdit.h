// Text entry controls of editors and item views: a line edit whose Escape
// puts back the text it had on focus-in and which trims what was typed, and a
// number field that shows whole numbers without decimals.
#pragma once

#include "Widgets/NumberEntry.h"

#include <QLineEdit>

class RevertingLineEdit : public QLineEdit
{
public:
    explicit RevertingLineEdit(QWidget* parent = nullptr);
    ~RevertingLineEdit() override;

    void setTrimOnFinish(bool on) { trimOnFinish_ = on; }
    bool trimOnFinish() const { return trimOnFinish_; }

    bool eventFilter(QObject* object, QEvent* event) override;
    void onEditingFinished();

private:
    QString savedText;
    bool trimOnFinish_ = true;
    bool finishing = false;
};

class DoubleSpinBox : public NumberSpinBox
{
public:
    explicit DoubleSpinBox(QWidget* parent = nullptr);

    QString textFromValue(double value) const override;
};
