#include "WizardParts/PrintButtonClicks.h"

#include <QAbstractButton>
#include <QEvent>
#include <QObject>

namespace {

class DoubleClickFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Without its press the button is not down, so the release that
        // follows clicks nothing either.
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void takeOnlySingleClicks(QAbstractButton* button)
{
    if (button)
        button->installEventFilter(new DoubleClickFilter(button));
}
