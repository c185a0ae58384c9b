// Reverting, trimming line edit and the whole-number-friendly spin box.
#include "Widgets/RevertingLineEdit.h"

#include "AppServices/SignalForwarding.h"
#include "Widgets/ScopedConnection.h"

#include <QKeyEvent>

#include <cmath>

RevertingLineEdit::RevertingLineEdit(QWidget* parent) : QLineEdit(parent)
{
    installEventFilter(this);
    sigfwd::connect(this, &QLineEdit::editingFinished, this, [this] { onEditingFinished(); });
}

RevertingLineEdit::~RevertingLineEdit() = default;

bool RevertingLineEdit::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        savedText = text();
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        setText(savedText);
        clearFocus();
        return true;
    }
    return QLineEdit::eventFilter(object, event);
}

void RevertingLineEdit::onEditingFinished()
{
    if (finishing)
        return;
    finishing = true;
    const QString trimmed = text().trimmed();
    if (trimOnFinish_ && trimmed != text()) {
        setText(trimmed);
        Q_EMIT editingFinished();
    }
    finishing = false;
}

DoubleSpinBox::DoubleSpinBox(QWidget* parent) : NumberSpinBox(parent) {}

QString DoubleSpinBox::textFromValue(double value) const
{
    // Whole numbers that do not fit 32 bits keep the base text rather than
    // an undefined conversion.
    if (value == std::floor(value) && std::fabs(value) <= 2147483647.0) {
        QLocale shown = locale();
        shown.setNumberOptions(shown.numberOptions() | QLocale::OmitGroupSeparator);
        return shown.toString(static_cast<int>(value));
    }
    return NumberSpinBox::textFromValue(value);
}
